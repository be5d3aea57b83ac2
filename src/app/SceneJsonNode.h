// A value of a scene's JSON data with the path that led to it ("hud.rects.score"), read
// strictly: a missing field or one of the wrong type throws SceneJsonError naming the path.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "app/SceneJsonError.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/Vec2.h"

namespace dojo::app {

// Walks a parsed JSON document one step at a time: operator[] and at() return a new node one level
// down with a longer path, and the typed readers check the value before converting it. The
// compound readers are built on the simple ones, so a bad element is named exactly, as in
// "hud.rects.score[2]". A node refers to the value without copying it, so the document must
// outlive its nodes and stay unchanged while they are in use.
class SceneJsonNode {
 public:
  SceneJsonNode(const nlohmann::json& value, std::string path) : value_(value), path_(std::move(path)) {}

  SceneJsonNode operator[](std::string_view key) const {
    // The root has an empty path, so its fields get no leading dot: "hud" first, then "hud.rects".
    const std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    if (!value_.is_object()) throw SceneJsonError(path_ + " is not an object");
    auto it = value_.find(key);
    if (it == value_.end()) throw SceneJsonError(path + " is missing");
    return {*it, path};
  }
  SceneJsonNode at(std::size_t index) const {
    // The index is checked by nlohmann::json, whose own exception reports a bad one; call size()
    // first to get a SceneJsonError for a value that is no list.
    return {value_.at(index), path_ + "[" + std::to_string(index) + "]"};
  }
  std::size_t size() const {
    if (!value_.is_array()) throw SceneJsonError(path_ + " is not a list");
    return value_.size();
  }
  const nlohmann::json& raw() const { return value_; }

  float number() const {
    if (!value_.is_number()) throw SceneJsonError(path_ + " is not a number");
    return value_.get<float>();
  }
  int integer() const {
    // A number written with a fraction, even 3.0, is refused here, while number() takes both
    // kinds.
    if (!value_.is_number_integer()) throw SceneJsonError(path_ + " is not a whole number");
    return value_.get<int>();
  }
  bool boolean() const {
    if (!value_.is_boolean()) throw SceneJsonError(path_ + " is not true or false");
    return value_.get<bool>();
  }
  std::string text() const {
    if (!value_.is_string()) throw SceneJsonError(path_ + " is not a text");
    return value_.get<std::string>();
  }
  // "#rrggbb" or "#rrggbbaa".
  platform::Color color() const {
    const std::string s = text();
    auto hex = [&](std::size_t at) {
      std::size_t used = 0;
      const int v = std::stoi(s.substr(at, 2), &used, 16);
      // stoi stops at the first character it cannot use, so "1g" consumes one character and is
      // refused here.
      if (used != 2) throw SceneJsonError(path_ + " is not a colour \"#rrggbb[aa]\"");
      return static_cast<std::uint8_t>(v);
    };
    // The length comes first, so that s[0] and each two-character slice lie inside the text.
    if (s.size() != 7 && s.size() != 9) throw SceneJsonError(path_ + " is not a colour \"#rrggbb[aa]\"");
    if (s[0] != '#') throw SceneJsonError(path_ + " is not a colour \"#rrggbb[aa]\"");
    try {
      // "#ff8000" gives 255, 128, 0 with full alpha 255; "#ff800080" gives the same colour with
      // alpha 128.
      return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : std::uint8_t{255}};
    } catch (const std::logic_error&) {
      throw SceneJsonError(path_ + " is not a colour \"#rrggbb[aa]\"");
    }
  }
  platform::Rect rect() const {
    if (size() != 4) throw SceneJsonError(path_ + " is not [x, y, width, height]");
    return {at(0).number(), at(1).number(), at(2).number(), at(3).number()};
  }
  platform::Vec2 pair() const {
    if (size() != 2) throw SceneJsonError(path_ + " is not [x, y]");
    return {at(0).number(), at(1).number()};
  }

 private:
  const nlohmann::json& value_;
  std::string path_;
};

}  // namespace dojo::app
