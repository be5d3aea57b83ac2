// One language's texts of one sheet, by key, read from a text table: every element named
// `entry` gives a pair, its first attribute's value the key and its trimmed text the text, in
// which backslash-n becomes a line break and "&apos;", "&quot;", "&gt;", "&lt;", "&amp;" are
// decoded in this order, once ("&amp;lt;" shows "&lt;"). Pure; any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dojo::frontend {

struct TextKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using TextTable = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;

// A table larger than this is refused unread.
inline constexpr std::size_t textTableMaxBytes = std::size_t{4} << 20;

// A text of a table decoded for display (trimmed, line breaks, entities, bytes that are no
// UTF-8 replaced by U+FFFD).
std::string decodeTableText(std::string_view raw);
// Malformed XML gives an empty table; entries without an attribute are left out, of a key given
// twice the first stands. Each of these is logged with `source`.
TextTable parseTextTable(std::string_view xml, const std::string& source);

}  // namespace dojo::frontend
