// What a time oscillator does to its prop on its own clock.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::combat {

// The first two modes move the position, the next three enlarge the scale and the last drives the
// alpha.
enum class TimeMode { WaveY = 0, WaveX = 1, WaveScaleX = 2, WaveScaleY = 3, WaveScaleXY = 4, WaveFade = 5 };

}  // namespace dojo::combat

template <>
struct dojo::platform::EnumNames<dojo::combat::TimeMode> {
  using E = dojo::combat::TimeMode;
  // A new mode needs its pair here and a higher count. More pairs than the count do not compile,
  // while a count above the pairs leaves entries with value 0, WaveY, and an empty name.
  static constexpr std::array<std::pair<E, std::string_view>, 6> values{{{E::WaveY, "WaveY"},
                                                                         {E::WaveX, "WaveX"},
                                                                         {E::WaveScaleX, "WaveScaleX"},
                                                                         {E::WaveScaleY, "WaveScaleY"},
                                                                         {E::WaveScaleXY, "WaveScaleXY"},
                                                                         {E::WaveFade, "WaveFade"}}};
};
