// Mixer levels: decibels to linear gain. −80 dB (and anything below, or not a number) is silence.
#pragma once

#include <algorithm>
#include <cmath>

namespace dojo::platform {

inline constexpr float silenceDecibels = -80.0f;
inline constexpr float maxDecibels = 20.0f;

inline float clampDecibels(float decibels) {
  if (!(decibels > silenceDecibels)) return silenceDecibels;
  return std::min(decibels, maxDecibels);
}

inline float decibelsToGain(float decibels) {
  const float d = clampDecibels(decibels);
  if (d <= silenceDecibels) return 0.0f;
  return std::pow(10.0f, d / 20.0f);
}

}  // namespace dojo::platform
