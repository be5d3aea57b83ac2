// How an arena's sky is painted behind the props: the sky colour at the top blending to the
// equator colour at the horizon, with what stands in it.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::combat {

enum class SkyMaterial { Gradient = 0, Stars = 1, Sun = 2, Moon = 3, Clouds = 4, Grid = 5 };

}  // namespace dojo::combat

template <>
struct dojo::platform::EnumNames<dojo::combat::SkyMaterial> {
  using E = dojo::combat::SkyMaterial;
  static constexpr std::array<std::pair<E, std::string_view>, 6> values{{{E::Gradient, "Gradient"},
                                                                         {E::Stars, "Stars"},
                                                                         {E::Sun, "Sun"},
                                                                         {E::Moon, "Moon"},
                                                                         {E::Clouds, "Clouds"},
                                                                         {E::Grid, "Grid"}}};
};
