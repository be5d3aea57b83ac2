// How the spectrum's bars are arranged. The camera tables count these from 1 (value + 1).
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::frontend {

enum class BarLayout { Line = 0, Circle = 1, ExpandingCircle = 2, Sphere = 3 };

}  // namespace dojo::frontend

namespace dojo::platform {

template <>
struct EnumNames<frontend::BarLayout> {
  static constexpr std::array<std::pair<frontend::BarLayout, std::string_view>, 4> values{{
      {frontend::BarLayout::Line, "Line"},
      {frontend::BarLayout::Circle, "Circle"},
      {frontend::BarLayout::ExpandingCircle, "ExpandingCircle"},
      {frontend::BarLayout::Sphere, "Sphere"},
  }};
};

}  // namespace dojo::platform
