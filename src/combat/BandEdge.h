// Where the fighter stood against a prop band's repeat edges when the band last looked.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::combat {

enum class BandEdge { Centered = 0, Crossed = 1, Inside = 2 };

}  // namespace dojo::combat

template <>
struct dojo::platform::EnumNames<dojo::combat::BandEdge> {
  using E = dojo::combat::BandEdge;
  static constexpr std::array<std::pair<E, std::string_view>, 3> values{
      {{E::Centered, "Centered"}, {E::Crossed, "Crossed"}, {E::Inside, "Inside"}}};
};
