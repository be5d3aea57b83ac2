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

// The parser counts from the name; the element starts at its "<".
std::ptrdiff_t Element::offset() const {
  const std::ptrdiff_t name = nodeOf(node_).offset_debug();
  return name > 0 ? name - 1 : name;
}

struct Document::Impl {
  pugi::xml_document document;
};

Document::Document() : impl_(std::make_unique<Impl>()) {}
Document::~Document() = default;

std::optional<std::string> Document::parse(std::string_view text) {
  // A lone whitespace text keeps its spaces; indentation between elements is still dropped.
  // The parser skips a UTF-8 byte-order mark by itself.
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result result =
      impl_->document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (result) return std::nullopt;
  return "malformed XML: " + std::string(result.description()) + " at offset " +
         std::to_string(result.offset);
}

Element Document::root() const { return Element(handleOf(impl_->document.document_element())); }

}  // namespace dojo::platform::xml
