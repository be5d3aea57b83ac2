// Streams one XML document in the game's layout: the declaration, the root element with the
// schema namespace prefixes, two-space indentation, escaped text. The field-by-field writing
// of records (platform/Xml.h) drives it; it knows nothing of records itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dojo::platform::xml {

class Writer {
 public:
  // Without indentation the whole document is one line.
  explicit Writer(bool indent);

  // Writes the declaration and opens the root element.
  void startDocument(std::string_view rootName);
  void startElement(std::string_view name);
  // Only while the start tag of the innermost element is still open, before any content.
  void attribute(std::string_view name, std::string_view value);
  // Character data of the innermost element; an element given no text is written empty ("<a />").
  void text(std::string_view value);
  void endElement();
  void textElement(std::string_view name, std::string_view value);

  // Closes what is still open and hands over the document.
  std::string finish();

 private:
  void closeStartTag();
  void breakLine();

  struct Open {
    std::string name;
    bool hasChildren = false;
  };

  bool indent_;
  bool startTagOpen_ = false;
  std::vector<Open> open_;
  std::string out_;
};

}  // namespace dojo::platform::xml
