// The sound card through SDL2: float stereo at the device's rate in 512-frame buffers, mixed
// by the Mixer in SDL's audio callback. Opened and advanced on the main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace dojo::platform {

class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int requestedRate = 48000;
  static constexpr int requestedFrames = 512;

  // Opens the default output device. When none opens (a machine without a sound card),
  // falls back to SDL's "dummy" driver, which consumes buffers at about real time.
  // Nothing at all: an error line and nullptr.
  static std::unique_ptr<SdlAudioDevice> open();
  ~SdlAudioDevice() override;

  Mixer& mixer() override;
  int sampleRate() const override;
  int bufferFrames() const override;
  // One buffer: what SDL holds besides the hardware, which SDL does not report.
  double outputLatencySeconds() const override;
  std::string driverName() const override;
  void advance(double seconds) override;

  struct Impl;

 private:
  explicit SdlAudioDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace dojo::platform
