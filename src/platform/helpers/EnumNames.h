// Names of enumeration values, as stored in XML files and preferences.
// A type opts in by specialising EnumNames<E> with a `values` array of {value, name}; a type
// stored in XML lists also gives `xmlName`, the element name of its list items.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace dojo::platform {

template <class E>
struct EnumNames;  // specialise: static constexpr std::array<std::pair<E, std::string_view>, N> values

template <class E>
concept NamedEnum = requires {
  EnumNames<E>::values;
};

template <NamedEnum E>
constexpr std::string_view enumName(E value) {
  for (const auto& [v, name] : EnumNames<E>::values) {
    if (v == value) return name;
  }
  return {};
}

template <NamedEnum E>
constexpr std::optional<E> enumFromName(std::string_view name) {
  for (const auto& [v, n] : EnumNames<E>::values) {
    if (n == name) return v;
  }
  return std::nullopt;
}

}  // namespace dojo::platform
