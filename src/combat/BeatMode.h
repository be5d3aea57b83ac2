// What a beat oscillator does to its prop with the director's beat pulse.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::combat {

// The first two bob the position and the next four grow the scale, each as the sine of the pulse
// set against the rest pose. The step turns and PulseColor hold a state that moves on at every
// fresh rise of the pulse, and PulseFade drives opacity.
enum class BeatMode {
  BobY = 0,
  BobX = 1,
  PulseScaleX = 2,
  PulseScaleY = 3,
  PulseScaleZ = 4,
  PulseScale = 5,
  StepTurnX = 6,
  StepTurnY = 7,
  StepTurnZ = 8,
  PulseFade = 9,
  PulseColor = 10
};

}  // namespace dojo::combat

template <>
struct dojo::platform::EnumNames<dojo::combat::BeatMode> {
  using E = dojo::combat::BeatMode;
  // The size is written out, so a new mode needs the count raised along with its pair. Raising the
  // count without adding the pair leaves a zeroed entry, which reads as BobY with an empty name.
  static constexpr std::array<std::pair<E, std::string_view>, 11> values{{{E::BobY, "BobY"},
                                                                          {E::BobX, "BobX"},
                                                                          {E::PulseScaleX, "PulseScaleX"},
                                                                          {E::PulseScaleY, "PulseScaleY"},
                                                                          {E::PulseScaleZ, "PulseScaleZ"},
                                                                          {E::PulseScale, "PulseScale"},
                                                                          {E::StepTurnX, "StepTurnX"},
                                                                          {E::StepTurnY, "StepTurnY"},
                                                                          {E::StepTurnZ, "StepTurnZ"},
                                                                          {E::PulseFade, "PulseFade"},
                                                                          {E::PulseColor, "PulseColor"}}};
};
