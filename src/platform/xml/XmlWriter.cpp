#include "platform/xml/XmlWriter.h"

#include <cstdio>

namespace dojo::platform::xml {
namespace {

// CR and LF go out as character references so that a reader's line-end normalisation cannot
// change them. Other control characters may not stand raw in XML, and in attributes even tabs
// would be read back as spaces: references keep them all intact.
void appendEscaped(std::string& out, std::string_view value, bool inAttribute) {
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"' && inAttribute) {
      out += "&quot;";
    } else if (byte < 0x20 && (c != '\t' || inAttribute)) {
      char reference[8];
      std::snprintf(reference, sizeof reference, "&#x%X;", byte);
      out += reference;
    } else {
      out += c;
    }
  }
}

}  // namespace

Writer::Writer(bool indent) : indent_(indent) {}

void Writer::startDocument(std::string_view rootName) {
  // The declaration names what is written; files from before said "utf-16" over UTF-8 text,
  // and the reader takes both.
  out_ += R"(<?xml version="1.0" encoding="utf-8"?>)";
  startElement(rootName);
  attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
  attribute("xmlns:xsd", "http://www.w3.org/2001/XMLSchema");
}

void Writer::startElement(std::string_view name) {
  closeStartTag();
  if (!open_.empty()) open_.back().hasChildren = true;
  breakLine();
  out_.append("<").append(name);
  open_.push_back({std::string(name)});
  startTagOpen_ = true;
}

void Writer::attribute(std::string_view name, std::string_view value) {
  if (!startTagOpen_) return;
  out_.append(" ").append(name).append("=\"");
  appendEscaped(out_, value, true);
  out_ += '"';
}

void Writer::text(std::string_view value) {
  if (value.empty() || open_.empty()) return;
  closeStartTag();
  appendEscaped(out_, value, false);
}

void Writer::endElement() {
  if (open_.empty()) return;
  Open element = std::move(open_.back());
  if (startTagOpen_) {
    out_ += " />";
    startTagOpen_ = false;
    open_.pop_back();
    return;
  }
  open_.pop_back();
  if (element.hasChildren) breakLine();
  out_.append("</").append(element.name).append(">");
}

void Writer::textElement(std::string_view name, std::string_view value) {
  startElement(name);
  text(value);
  endElement();
}

std::string Writer::finish() {
  while (!open_.empty()) endElement();
  return std::move(out_);
}

void Writer::closeStartTag() {
  if (startTagOpen_) out_ += '>';
  startTagOpen_ = false;
}

void Writer::breakLine() {
  if (!indent_ || out_.empty()) return;
  out_ += '\n';
  out_.append(2 * open_.size(), ' ');
}

}  // namespace dojo::platform::xml
