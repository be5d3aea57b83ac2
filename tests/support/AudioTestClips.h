// Clips for the audio tests: sines, constants and ramps with known content.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>

#include "platform/audio/AudioClip.h"

namespace dojo::platform::testing {

inline std::shared_ptr<AudioClip> sineClip(double hertz, float amplitude, std::int64_t frames, int rate,
                                           int channels = 1) {
  auto clip = std::make_shared<AudioClip>("sine", frames, channels, rate);
  for (std::int64_t i = 0; i < frames; ++i) {
    const auto v = float(amplitude * std::sin(2.0 * std::numbers::pi * hertz * double(i) / rate));
    for (int c = 0; c < channels; ++c) clip->samples[std::size_t(i * channels + c)] = v;
  }
  return clip;
}

inline std::shared_ptr<AudioClip> constantClip(float value, std::int64_t frames, int rate) {
  auto clip = std::make_shared<AudioClip>("constant", frames, 1, rate);
  for (float& s : clip->samples) s = value;
  return clip;
}

// Frame i holds i / frames on the left and −i / frames on the right.
inline std::shared_ptr<AudioClip> rampClip(std::int64_t frames, int rate) {
  auto clip = std::make_shared<AudioClip>("ramp", frames, 2, rate);
  for (std::int64_t i = 0; i < frames; ++i) {
    clip->samples[std::size_t(2 * i)] = float(i) / float(frames);
    clip->samples[std::size_t(2 * i + 1)] = -float(i) / float(frames);
  }
  return clip;
}

// Root mean square of one channel of interleaved stereo.
inline double rms(std::span<const float> stereo, int channel) {
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t i = std::size_t(channel); i < stereo.size(); i += 2, ++count)
    sum += double(stereo[i]) * stereo[i];
  return count ? std::sqrt(sum / double(count)) : 0.0;
}

}  // namespace dojo::platform::testing
