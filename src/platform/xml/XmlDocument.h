// A parsed XML text for the tolerant reading of records (platform/Xml.h): elements by name,
// their character data and attributes, and where they stand for error messages.
// The parser stays inside the .cpp; elements are handles valid while their document lives.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dojo::platform::xml {

struct NodeHandle;  // the parser's node, opaque here

class Element {
 public:
  Element() = default;

  explicit operator bool() const { return node_ != nullptr; }
  std::string_view name() const;
  // Character data directly inside the element, references decoded.
  std::string text() const;
  std::optional<std::string_view> attribute(std::string_view name) const;
  // The value of the element's first attribute, whatever its name.
  std::optional<std::string_view> firstAttribute() const;
  // First child element of that name, and the next sibling of that name; empty when there is none.
  Element child(std::string_view name) const;
  Element nextSibling(std::string_view name) const;
  // Every element of that name below this one, at any depth, in document order.
  std::vector<Element> descendants(std::string_view name) const;
  // "EnemySet/mobLevels/MobLevel", and the byte offset of the element's "<" in the text.
  std::string path() const;
  std::ptrdiff_t offset() const;

 private:
  friend class Document;
  explicit Element(NodeHandle* node) : node_(node) {}
  NodeHandle* node_ = nullptr;
};

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Reads UTF-16 text (little or big endian, told by its byte-order mark or its first "<") and
  // takes every other text as UTF-8, whatever its declaration says; a byte-order mark is
  // skipped. Returns the parser's description and offset when the text is not well-formed XML
  // or holds more than one root element. Without decodeReferences, text and attribute values
  // keep their entity and character references as written, for formats that decode their own.
  std::optional<std::string> parse(std::string_view text, bool decodeReferences = true);
  Element root() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dojo::platform::xml
