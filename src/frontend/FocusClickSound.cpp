/*
 * Synthesizes a short click and plays it when the canvas's selection counter differs from the
 * value last seen. awake finds the canvas and prepares source and clip; lateUpdate does the
 * comparing. Without a canvas nothing ticks by itself, but click still works for direct calls.
 */
#include "frontend/FocusClickSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frontend/UiCanvasComponent.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Object.h"

namespace dojo::frontend {

std::shared_ptr<const platform::AudioClip> makeClickClip(int sampleRate) {
  const int rate = std::max(sampleRate, 1);
  // 48000 Hz gives 1920 frames; a rate of zero or less is taken as 1 and gives an empty clip.
  const auto frames = static_cast<std::int64_t>(rate * 0.04);
  auto clip = std::make_shared<platform::AudioClip>("FocusClick", frames, 2, rate);
  // Its own generator, so the tick never moves the shared game random sequence.
  platform::Random noise(0xC11C4);
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double tone = std::sin(2 * std::numbers::pi * 1600.0 * t) * std::exp(-t * 90.0);
    const double burst = (noise.value() * 2.0 - 1.0) * std::exp(-t * 900.0);
    // The weights add up to 0.9, so the sum stays inside -1 to 1 without clipping.
    const auto sample = static_cast<float>(0.6 * tone + 0.3 * burst);
    clip->samples[static_cast<std::size_t>(2 * i)] = sample;
    clip->samples[static_cast<std::size_t>(2 * i + 1)] = sample;
  }
  return clip;
}

FocusClickSound::FocusClickSound(platform::Mixer& mixer, float volume)
    : mixer_(mixer), volume_(std::clamp(volume, 0.0f, 1.0f)) {}

FocusClickSound::~FocusClickSound() = default;

void FocusClickSound::awake() {
  canvas_ = object().getComponent<UiCanvasComponent>();
  if (!canvas_)
    platform::log::warning("FocusClickSound on " + object().name() + " has no interface to listen to");
  source_ = std::make_unique<platform::AudioSource>(mixer_);
  source_->setOutputGroup(platform::MixerGroup::Effects);
  clip_ = makeClickClip(mixer_.sampleRate());
}

void FocusClickSound::lateUpdate() {
  // Testing for a difference means several selection changes between two calls make one tick.
  if (!canvas_ || canvas_->selectionChanges() == seenChanges_) return;
  seenChanges_ = canvas_->selectionChanges();
  click();
}

void FocusClickSound::click() {
  // Does nothing before awake or after onDestroy, when there is no source; played_ counts just the
  // ticks the source accepted.
  if (source_ && source_->playOneShot(clip_, volume_)) ++played_;
}

void FocusClickSound::onDestroy() { source_.reset(); }

}  // namespace dojo::frontend
