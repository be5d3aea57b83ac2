#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>

#include <vector>

namespace dojo::platform::xml {
namespace {

pugi::xml_node nodeOf(NodeHandle* handle) {
  return pugi::xml_node(reinterpret_cast<pugi::xml_node_struct*>(handle));
}

NodeHandle* handleOf(pugi::xml_node node) { return reinterpret_cast<NodeHandle*>(node.internal_object()); }

std::string_view view(const pugi::char_t* text) { return text ? std::string_view(text) : std::string_view(); }

// UTF-16 is what an editor saves when it honours a declaration of "utf-16": its byte-order
// mark tells the byte order, and so does the first "<" (an XML text starts with one). Every
// other text is read as UTF-8, whatever it declares.
pugi::xml_encoding encodingOf(std::string_view text) {
  if (text.size() < 2) return pugi::encoding_utf8;
  const auto first = static_cast<unsigned char>(text[0]);
  const auto second = static_cast<unsigned char>(text[1]);
  if ((first == 0xFF && second == 0xFE) || (first == '<' && second == 0)) return pugi::encoding_utf16_le;
  if ((first == 0xFE && second == 0xFF) || (first == 0 && second == '<')) return pugi::encoding_utf16_be;
  return pugi::encoding_utf8;
}

// The parser counts from the name; the element starts at its "<".
std::ptrdiff_t elementOffset(pugi::xml_node node) {
  const std::ptrdiff_t name = node.offset_debug();
  return name > 0 ? name - 1 : name;
}

}  // namespace

std::string_view Element::name() const { return view(nodeOf(node_).name()); }

std::string Element::text() const {
  std::string out;
  for (pugi::xml_node child : nodeOf(node_).children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
  }
  return out;
}

std::optional<std::string_view> Element::attribute(std::string_view name) const {
  for (pugi::xml_attribute a : nodeOf(node_).attributes()) {
    if (view(a.name()) == name) return view(a.value());
  }
  return std::nullopt;
}

std::optional<std::string_view> Element::firstAttribute() const {
  const pugi::xml_attribute first = nodeOf(node_).first_attribute();
  if (!first) return std::nullopt;
  return view(first.value());
}

std::vector<Element> Element::descendants(std::string_view name) const {
  std::vector<Element> found;
  const pugi::xml_node top = nodeOf(node_);
  pugi::xml_node n = top.first_child();
  while (n) {
    if (n.type() == pugi::node_element && view(n.name()) == name) found.push_back(Element(handleOf(n)));
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != top && !n.next_sibling()) n = n.parent();
    if (!n || n == top) break;
    n = n.next_sibling();
  }
  return found;
}

Element Element::child(std::string_view name) const {
  for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && view(c.name()) == name) return Element(handleOf(c));
  }
  return {};
}

Element Element::nextSibling(std::string_view name) const {
  for (pugi::xml_node c = nodeOf(node_).next_sibling(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && view(c.name()) == name) return Element(handleOf(c));
  }
  return {};
}

std::string Element::path() const {
  std::vector<std::string_view> names;
  for (pugi::xml_node n = nodeOf(node_); n && n.type() == pugi::node_element; n = n.parent()) {
    names.push_back(view(n.name()));
  }
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += *it;
  }
  return out;
}

std::ptrdiff_t Element::offset() const { return elementOffset(nodeOf(node_)); }

struct Document::Impl {
  pugi::xml_document document;
};

Document::Document() : impl_(std::make_unique<Impl>()) {}
Document::~Document() = default;

std::optional<std::string> Document::parse(std::string_view text, bool decodeReferences) {
  // A lone whitespace text keeps its spaces; indentation between elements is still dropped.
  // The parser skips a byte-order mark by itself.
  unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  if (!decodeReferences) options &= ~static_cast<unsigned>(pugi::parse_escapes);
  const pugi::xml_parse_result result =
      impl_->document.load_buffer(text.data(), text.size(), options, encodingOf(text));
  if (!result) {
    return "malformed XML: " + std::string(result.description()) + " at offset " +
           std::to_string(result.offset);
  }
  // The parser takes a sequence of elements as well; a document has exactly one root.
  bool rootSeen = false;
  for (pugi::xml_node node : impl_->document.children()) {
    if (node.type() != pugi::node_element) continue;
    if (rootSeen) {
      return "malformed XML: a second root element <" + std::string(view(node.name())) + "> at offset " +
             std::to_string(elementOffset(node)) + " (a document has one)";
    }
    rootSeen = true;
  }
  return std::nullopt;
}

Element Document::root() const { return Element(handleOf(impl_->document.document_element())); }

}  // namespace dojo::platform::xml
