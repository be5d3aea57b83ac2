// Reads the fields of one JSON object of scene data into typed values: a field of the wrong
// type is logged (naming the file) and leaves the value as it was.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/DrawList.h"
#include "platform/helpers/Log.h"

namespace dojo::app {

class FieldReader {
 public:
  using json = nlohmann::json;
  using Color = platform::Color;

  FieldReader(const json& object, const std::string& source) : object_(object), source_(source) {}

  void read(const char* key, std::string& value) const {
    if (const json* field = find(key, json::value_t::string)) value = field->get<std::string>();
  }
  void read(const char* key, float& value) const {
    // Clamped first: a double beyond the target's range does not convert.
    if (const json* field = number(key)) {
      value = static_cast<float>(std::clamp(field->get<double>(), -1e30, 1e30));
    }
  }
  void read(const char* key, int& value) const {
    if (const json* field = number(key))
      value = static_cast<int>(std::clamp(field->get<double>(), -1e9, 1e9));
  }
  void read(const char* key, bool& value) const {
    if (const json* field = find(key, json::value_t::boolean)) value = field->get<bool>();
  }
  // "#rrggbb" or "#rrggbbaa".
  void read(const char* key, Color& value) const {
    const json* field = find(key, json::value_t::string);
    if (!field) return;
    const std::string text = field->get<std::string>();
    const bool wellFormed = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!wellFormed) {
      wrongType(key, "a colour \"#rrggbb\" or \"#rrggbbaa\"");
      return;
    }
    auto channel = [&text](std::size_t at) {
      return static_cast<std::uint8_t>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16));
    };
    value = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : std::uint8_t{255}};
  }
  // A list of texts; an item that is not a text is logged and left out.
  void read(const char* key, std::vector<std::string>& value) const {
    const json* field = find(key, json::value_t::array);
    if (!field) return;
    value.clear();
    for (const json& item : *field) {
      if (item.is_string())
        value.push_back(item.get<std::string>());
      else
        wrongType(key, "a list of texts only");
    }
  }
  // A nested object, or null when absent or not an object.
  const json* object(const char* key) const { return find(key, json::value_t::object); }
  const json* array(const char* key) const { return find(key, json::value_t::array); }
  const std::string& source() const { return source_; }

 private:
  const json* find(const char* key, json::value_t type) const {
    auto it = object_.find(key);
    if (it == object_.end()) return nullptr;
    if (it->type() != type) {
      wrongType(key, type == json::value_t::string    ? "a text"
                     : type == json::value_t::object  ? "an object"
                     : type == json::value_t::boolean ? "true or false"
                                                      : "a list");
      return nullptr;
    }
    return &*it;
  }
  const json* number(const char* key) const {
    auto it = object_.find(key);
    if (it == object_.end()) return nullptr;
    if (!it->is_number()) {
      wrongType(key, "a number");
      return nullptr;
    }
    return &*it;
  }
  void wrongType(const char* key, const char* expected) const {
    platform::log::warning(source_ + ": \"" + key + "\" is not " + expected + "; the default is used");
  }

  const json& object_;
  const std::string& source_;
};

// The object a scene's data file holds; nothing (logged, naming the file) for text that is not
// JSON or holds no object, so the scene falls back on its defaults.
inline std::optional<nlohmann::json> parseSceneObject(std::string_view text, const std::string& source) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number beyond a double
    platform::log::error(source + " cannot be read: " + e.what());
    return std::nullopt;
  }
  if (!document.is_object()) {
    platform::log::error(source + " does not hold an object of scene values");
    return std::nullopt;
  }
  return document;
}

}  // namespace dojo::app
