/*
 * Synthesizes a fading sine click, and builds a loopable beat by copying that click to the front
 * of a clip one beat long.
 */
#include "synth/MetronomeClick.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace dojo::synth {

platform::AudioClip metronomeClick(float frequency, float seconds, int sampleRate) {
  // At least one frame, even for a zero or negative length, so the envelope never divides by zero.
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

platform::AudioClip metronomeBeat(float frequency, float clickSeconds, float bpm, int sampleRate) {
  // Zero, negative, infinite or NaN tempos fall back to one second; 140 bpm gives 428.57, rounded
  // up to 429 ms, or 18919 frames at 44100 Hz.
  const double beatMs = bpm > 0 && std::isfinite(bpm) ? std::ceil(60000.0 / bpm) : 1000.0;
  const auto frames = std::max<std::int64_t>(1, std::llround(beatMs * sampleRate / 1000.0));
  platform::AudioClip beat("metronome beat", frames, 1, sampleRate);
  const platform::AudioClip click = metronomeClick(frequency, clickSeconds, sampleRate);
  // A click longer than the beat is cut off there, before its fade has finished.
  const auto used = std::min(click.frames, frames);
  (void)beat.setData(std::span<const float>(click.samples.data(), static_cast<std::size_t>(used)), 0);
  return beat;
}

}  // namespace dojo::synth
