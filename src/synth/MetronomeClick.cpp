#include "synth/MetronomeClick.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dojo::synth {

platform::AudioClip metronomeClick(float frequency, float seconds, int sampleRate) {
  const auto frames =
      std::max<std::int64_t>(1, std::llround(std::max(0.0f, seconds) * static_cast<float>(sampleRate)));
  platform::AudioClip clip("metronome", frames, 1, sampleRate);
  const double step = 2 * std::numbers::pi * frequency / sampleRate;
  for (std::int64_t i = 0; i < frames; ++i) {
    // A quick linear fade keeps the end free of a click of its own.
    const double envelope = 1.0 - static_cast<double>(i) / static_cast<double>(frames);
    clip.samples[static_cast<std::size_t>(i)] =
        static_cast<float>(0.6 * envelope * std::sin(step * static_cast<double>(i)));
  }
  return clip;
}

}  // namespace dojo::synth
