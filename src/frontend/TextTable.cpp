/*
 * Builds a key-to-text map from XML in one pass over its entries. The parser leaves references
 * undecoded, and decodeTableText() then trims, decodes and repairs each text. Faulty entries are
 * counted on the way and reported once per table, not once per entry.
 */
#include "frontend/TextTable.h"

#include <array>
#include <utility>

#include "platform/helpers/Log.h"
#include "platform/helpers/TerminalText.h"
#include "platform/helpers/TextFill.h"
#include "platform/xml/XmlDocument.h"

namespace dojo::frontend {

namespace {

using platform::replaceAll;

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view space = " \t\r\n";
  const std::size_t first = text.find_first_not_of(space);
  // Empty or all-blank text has no first character to keep; returning here keeps npos out of the
  // arithmetic below.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

std::string decodeTableText(std::string_view raw) {
  // Trimming comes before decoding, so a line break written as backslash-n at either end of a text
  // survives.
  std::string text(trimmed(raw));
  replaceAll(text, "\\n", "\n");
  // "&amp;" last, so what it gives is never decoded again.
  constexpr std::array<std::pair<std::string_view, std::string_view>, 5> entities{
      {{"&apos;", "'"}, {"&quot;", "\""}, {"&gt;", ">"}, {"&lt;", "<"}, {"&amp;", "&"}}};
  for (const auto& [entity, character] : entities) replaceAll(text, entity, character);
  return platform::replaceInvalidUtf8(text);
}

TextTable parseTextTable(std::string_view xml, const std::string& source) {
  TextTable table;
  platform::xml::Document document;
  // With references left as written, decodeTableText() is the only place that decodes them;
  // decoding here too would turn "&amp;lt;" into "<".
  if (auto fault = document.parse(xml, /*decodeReferences=*/false)) {
    platform::log::error("Text table " + source + " cannot be read (" + *fault + "); it is left empty");
    return table;
  }
  std::size_t unnamed = 0;
  std::size_t repeated = 0;
  for (const platform::xml::Element& entry : document.root().descendants("entry")) {
    const auto key = entry.firstAttribute();
    if (!key) {
      ++unnamed;
      continue;
    }
    // try_emplace leaves an existing entry untouched, which is how the first text stands. Keys are
    // compared after their invalid bytes are replaced.
    if (!table.try_emplace(platform::replaceInvalidUtf8(*key), decodeTableText(entry.text())).second)
      ++repeated;
  }
  if (unnamed > 0)
    platform::log::warning("Text table " + source + ": " + std::to_string(unnamed) +
                           " entries without a key attribute are left out");
  if (repeated > 0)
    platform::log::warning("Text table " + source + ": " + std::to_string(repeated) +
                           " keys given again; the first text of each stands");
  return table;
}

}  // namespace dojo::frontend
