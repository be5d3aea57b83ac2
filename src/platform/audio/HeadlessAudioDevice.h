// An audio device without sound: advance(seconds) mixes exactly that much time, so headless
// runs and tests have a virtual audio clock; tests read what was mixed. Where nobody reads
// the output (autoplay, benchmarks, the headless game) it only moves the sources on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

namespace dojo::platform {

class HeadlessAudioDevice final : public AudioDevice {
 public:
  static constexpr int defaultSampleRate = 48000;
  enum class Output { Mixed, Skipped };

  // Skipped: advance() calls Mixer::skip() instead of render(); positions and play states
  // come out the same, lastOutput() stays empty. Once something reads the spectrum of
  // everything heard (Mixer::masterListened) it mixes after all, so that spectrum is live.
  explicit HeadlessAudioDevice(int sampleRate = defaultSampleRate, Output output = Output::Mixed);

  Mixer& mixer() override { return mix; }
  int sampleRate() const override { return mix.sampleRate(); }
  int bufferFrames() const override { return Mixer::blockFrames; }
  double outputLatencySeconds() const override { return 0.0; }
  std::string driverName() const override { return "headless"; }
  // Mixes round(seconds × rate) frames, carrying the rounding remainder to the next call.
  // Negative or non-number durations mix nothing.
  void advance(double seconds) override;

  // Interleaved stereo mixed by the last advance() (nothing when skipped).
  std::span<const float> lastOutput() const { return output; }

 private:
  Mixer mix;
  Output mode;
  double remainder = 0;
  std::vector<float> output;
};

}  // namespace dojo::platform
