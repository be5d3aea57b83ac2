// The weather an arena lays over the cameras' picture (drawn as screen effects).
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::combat {

// None is zero, so a value-initialised effect means no weather.
enum class CameraEffect { None = 0, Rain = 1, Embers = 2, Mist = 3, Storm = 4, Vignette = 5 };

}  // namespace dojo::combat

template <>
struct dojo::platform::EnumNames<dojo::combat::CameraEffect> {
  using E = dojo::combat::CameraEffect;
  // The count must grow with the enum. If it is raised without a matching pair, the spare entry is
  // zeroed and reads as None with an empty name.
  static constexpr std::array<std::pair<E, std::string_view>, 6> values{{{E::None, "None"},
                                                                         {E::Rain, "Rain"},
                                                                         {E::Embers, "Embers"},
                                                                         {E::Mist, "Mist"},
                                                                         {E::Storm, "Storm"},
                                                                         {E::Vignette, "Vignette"}}};
};
