// The one object-to-XML convention, both directions, for every record stored or exchanged as XML.
// Any thread; nothing is shared between calls.
//
// A record names its XML type and lists its fields once; writer and reader both walk that list:
//
//   struct SpawnEntry {
//     static constexpr std::string_view xmlName = "SpawnEntry";
//     std::string path;
//     bool isLeft = true;
//     static void fields(auto& self, auto& v) {
//       v("path", self.path);
//       v("isLeft", self.isLeft);
//     }
//   };
//
// `v(name, field)` is a child element, `v.attribute(name, field)` an attribute (scalars only).
// Field types: bool, int, std::int64_t, float, double, std::string, enums with EnumNames, records,
// std::optional of any of these (absent: left out) and std::vector of any of these (items named
// after the item type: the record's xmlName, EnumNames<E>::xmlName for an enum, "string",
// "int", "long", "float", "double", "boolean").
// Reading starts from a default-made record; unknown elements are ignored, missing ones keep the
// default. Nothing here throws on bad input: errors come back as XmlResult with a message.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/helpers/EnumNames.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlResult.h"
#include "platform/xml/XmlValues.h"
#include "platform/xml/XmlWriter.h"

namespace dojo::platform {

template <class T>
concept XmlRecord = std::is_class_v<T> && requires {
  { T::xmlName } -> std::convertible_to<std::string_view>;
};

struct XmlWriteOptions {
  bool indent = true;  // false: the whole document on one line
};

namespace xml {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class E>
concept XmlNamedEnum = NamedEnum<E> && requires {
  { EnumNames<E>::xmlName } -> std::convertible_to<std::string_view>;
};

// The element name of one list item of type T.
template <class T>
constexpr std::string_view itemName() {
  if constexpr (XmlRecord<T>) {
    return T::xmlName;
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(XmlNamedEnum<T>, "a list of enum values needs EnumNames<E>::xmlName, the enum's type name");
    return EnumNames<T>::xmlName;
  } else if constexpr (std::is_same_v<T, bool>) {
    return "boolean";
  } else if constexpr (std::is_same_v<T, int>) {
    return "int";
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return "long";
  } else if constexpr (std::is_same_v<T, float>) {
    return "float";
  } else if constexpr (std::is_same_v<T, double>) {
    return "double";
  } else {
    static_assert(std::is_same_v<T, std::string>, "no XML item name for this list item type");
    return "string";
  }
}

template <class T>
std::string formatValue(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>) {
    return std::to_string(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return formatFloat(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return formatDouble(value);
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(NamedEnum<T>, "an enum field needs EnumNames<E>");
    const std::string_view name = enumName(value);
    // A value without a name is a programming fault; its number keeps it visible in the file
    // and makes the reader fail loudly rather than take some other value.
    if (name.empty()) return std::to_string(static_cast<long long>(value));
    return std::string(name);
  } else {
    static_assert(std::is_same_v<T, std::string>, "unsupported XML field type");
    return value;
  }
}

// Reads one scalar from its text; on failure returns why.
template <class T>
std::optional<std::string> parseValue(std::string_view text, T& out) {
  auto assign = [&](auto parsed, const char* what) -> std::optional<std::string> {
    if (!parsed) return "'" + std::string(trimXmlSpace(text)) + "' is not " + what;
    out = *parsed;
    return std::nullopt;
  };
  if constexpr (std::is_same_v<T, bool>) {
    return assign(parseBool(text), "a boolean");
  } else if constexpr (std::is_same_v<T, int>) {
    return assign(parseInt(text), "a 32-bit integer");
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return assign(parseInt64(text), "a 64-bit integer");
  } else if constexpr (std::is_same_v<T, float>) {
    return assign(parseFloat(text), "a single-precision number");
  } else if constexpr (std::is_same_v<T, double>) {
    return assign(parseDouble(text), "a double-precision number");
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(NamedEnum<T>, "an enum field needs EnumNames<E>");
    return assign(enumFromName<T>(trimXmlSpace(text)), "a known value name");
  } else {
    static_assert(std::is_same_v<T, std::string>, "unsupported XML field type");
    out.assign(text);
    return std::nullopt;
  }
}

// Visits a record's fields twice: attributes first (they belong in the start tag), then elements.
class FieldWriter {
 public:
  FieldWriter(Writer& writer, bool attributes) : writer_(writer), attributes_(attributes) {}

  template <class T>
  void operator()(std::string_view name, const T& field) {
    if (!attributes_) writeElement(writer_, name, field);
  }

  template <class T>
  void attribute(std::string_view name, const T& field) {
    if constexpr (IsOptional<T>::value) {
      if (field) attribute(name, *field);
    } else if (attributes_) {
      writer_.attribute(name, formatValue(field));
    }
  }

  template <XmlRecord R>
  static void writeBody(Writer& writer, const R& record) {
    FieldWriter attributes(writer, true);
    R::fields(record, attributes);
    FieldWriter elements(writer, false);
    R::fields(record, elements);
  }

  template <class T>
  static void writeElement(Writer& writer, std::string_view name, const T& field) {
    if constexpr (IsOptional<T>::value) {
      if (field) writeElement(writer, name, *field);
    } else if constexpr (IsVector<T>::value) {
      using Item = typename T::value_type;
      writer.startElement(name);
      for (const Item& item : field) writeElement(writer, itemName<Item>(), item);
      writer.endElement();
    } else if constexpr (XmlRecord<T>) {
      writer.startElement(name);
      writeBody(writer, field);
      writer.endElement();
    } else {
      writer.textElement(name, formatValue(field));
    }
  }

 private:
  Writer& writer_;
  bool attributes_;
};

// Fills a record's fields from the children of one element; the first fault stops the reading.
class FieldReader {
 public:
  FieldReader(Element element, std::string& error) : element_(element), error_(error) {}

  template <class T>
  void operator()(std::string_view name, T& field) {
    if (!error_.empty()) return;
    if (const Element child = element_.child(name)) readElement(child, field, error_);
  }

  template <class T>
  void attribute(std::string_view name, T& field) {
    if (!error_.empty()) return;
    const auto text = element_.attribute(name);
    if (!text) return;
    if constexpr (IsOptional<T>::value) {
      attribute(name, field.emplace());
    } else if (auto fault = parseValue(*text, field)) {
      error_ = describe(element_, "attribute '" + std::string(name) + "': " + *fault);
    }
  }

  template <XmlRecord R>
  static void readBody(Element element, R& record, std::string& error) {
    FieldReader reader(element, error);
    R::fields(record, reader);
  }

  template <class T>
  static void readElement(Element element, T& field, std::string& error) {
    if constexpr (IsOptional<T>::value) {
      field.emplace();
      readElement(element, *field, error);
    } else if constexpr (IsVector<T>::value) {
      using Item = typename T::value_type;
      field.clear();
      constexpr std::string_view item = itemName<Item>();
      for (Element e = element.child(item); e && error.empty(); e = e.nextSibling(item)) {
        Item value{};
        readElement(e, value, error);
        field.push_back(std::move(value));
      }
    } else if constexpr (XmlRecord<T>) {
      readBody(element, field, error);
    } else if (auto fault = parseValue(element.text(), field)) {
      error = describe(element, *fault);
    }
  }

 private:
  static std::string describe(Element element, const std::string& fault) {
    return element.path() + " (offset " + std::to_string(element.offset()) + "): " + fault;
  }

  Element element_;
  std::string& error_;
};

// Parses the text and checks the root element's name; the root element on success.
inline XmlResult<Element> openRoot(Document& document, std::string_view text, std::string_view rootName) {
  if (auto fault = document.parse(text)) return XmlResult<Element>::failure(std::move(*fault));
  const Element root = document.root();
  if (root.name() != rootName) {
    return XmlResult<Element>::failure("root element is <" + std::string(root.name()) + ">, expected <" +
                                       std::string(rootName) + ">");
  }
  return root;
}

inline std::string_view asText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace xml

template <XmlRecord T>
std::string toXml(const T& record, XmlWriteOptions options = {}) {
  xml::Writer writer(options.indent);
  writer.startDocument(T::xmlName);
  xml::FieldWriter::writeBody(writer, record);
  return writer.finish();
}

// A list as the document itself: the root element rootName holding one item element per entry.
template <class T>
std::string toXmlList(std::string_view rootName, const std::vector<T>& items, XmlWriteOptions options = {}) {
  xml::Writer writer(options.indent);
  writer.startDocument(rootName);
  for (const T& item : items) xml::FieldWriter::writeElement(writer, xml::itemName<T>(), item);
  return writer.finish();
}

template <XmlRecord T>
XmlResult<T> fromXml(std::string_view text) {
  xml::Document document;
  const XmlResult<xml::Element> root = xml::openRoot(document, text, T::xmlName);
  if (!root) return XmlResult<T>::failure(root.error());
  T record{};
  std::string error;
  xml::FieldReader::readBody(*root, record, error);
  if (!error.empty()) return XmlResult<T>::failure(std::move(error));
  return record;
}

template <XmlRecord T>
XmlResult<T> fromXml(std::span<const std::byte> bytes) {
  return fromXml<T>(xml::asText(bytes));
}

template <class T>
XmlResult<std::vector<T>> fromXmlList(std::string_view text, std::string_view rootName) {
  xml::Document document;
  const XmlResult<xml::Element> root = xml::openRoot(document, text, rootName);
  if (!root) return XmlResult<std::vector<T>>::failure(root.error());
  std::vector<T> items;
  std::string error;
  xml::FieldReader::readElement(*root, items, error);
  if (!error.empty()) return XmlResult<std::vector<T>>::failure(std::move(error));
  return items;
}

template <class T>
XmlResult<std::vector<T>> fromXmlList(std::span<const std::byte> bytes, std::string_view rootName) {
  return fromXmlList<T>(xml::asText(bytes), rootName);
}

}  // namespace dojo::platform
