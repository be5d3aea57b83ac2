// Strict reading of scene data: a JSON value with the path that led to it, whose accessors
// throw BadField naming the field when it is missing or of the wrong type.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "frontend/LocalizationManager.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/Vec2.h"

namespace dojo::app {

struct BadField : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A JSON object with the path that led to it, so an error names the field.
class Node {
 public:
  using json = nlohmann::json;

  Node(const json& value, std::string path) : value_(value), path_(std::move(path)) {}

  Node operator[](std::string_view key) const {
    const std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    if (!value_.is_object()) throw BadField(path_ + " is not an object");
    auto it = value_.find(key);
    if (it == value_.end()) throw BadField(path + " is missing");
    return {*it, path};
  }
  Node at(std::size_t index) const { return {value_.at(index), path_ + "[" + std::to_string(index) + "]"}; }
  std::size_t size() const {
    if (!value_.is_array()) throw BadField(path_ + " is not a list");
    return value_.size();
  }
  const json& raw() const { return value_; }
  // The field's place, as errors name it ("bars.colors[0]").
  const std::string& path() const { return path_; }

  float number() const {
    if (!value_.is_number()) throw BadField(path_ + " is not a number");
    const float v = value_.get<float>();
    if (!std::isfinite(v)) throw BadField(path_ + " is not a finite number");
    return v;
  }
  int integer() const {
    if (!value_.is_number_integer()) throw BadField(path_ + " is not a whole number");
    return value_.get<int>();
  }
  bool boolean() const {
    if (!value_.is_boolean()) throw BadField(path_ + " is not true or false");
    return value_.get<bool>();
  }
  std::string text() const {
    if (!value_.is_string()) throw BadField(path_ + " is not a text");
    return value_.get<std::string>();
  }
  // A text the player reads: the field holds its key in the Interface sheet.
  std::string localized() const { return frontend::LocalizationManager::getText(text()); }
  // "#rrggbb" or "#rrggbbaa".
  platform::Color color() const {
    const std::string s = text();
    auto hex = [&](std::size_t at) {
      std::size_t used = 0;
      const int v = std::stoi(s.substr(at, 2), &used, 16);
      if (used != 2) throw BadField(path_ + " is not a colour \"#rrggbb[aa]\"");
      return static_cast<std::uint8_t>(v);
    };
    if (s.size() != 7 && s.size() != 9) throw BadField(path_ + " is not a colour \"#rrggbb[aa]\"");
    if (s[0] != '#') throw BadField(path_ + " is not a colour \"#rrggbb[aa]\"");
    try {
      return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : std::uint8_t{255}};
    } catch (const std::logic_error&) {
      throw BadField(path_ + " is not a colour \"#rrggbb[aa]\"");
    }
  }
  platform::Rect rect() const {
    if (size() != 4) throw BadField(path_ + " is not [x, y, width, height]");
    return {at(0).number(), at(1).number(), at(2).number(), at(3).number()};
  }
  platform::Vec2 pair() const {
    if (size() != 2) throw BadField(path_ + " is not [x, y]");
    return {at(0).number(), at(1).number()};
  }

 private:
  const json& value_;
  std::string path_;
};

}  // namespace dojo::app
