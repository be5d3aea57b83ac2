// Where the mixer's sound goes: the sound card through SDL, or a headless device that mixes
// exactly the frame time the game asks for. The app picks one; the game sees only this.
#pragma once

#include <memory>
#include <string>

namespace dojo::platform {

class Mixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual Mixer& mixer() = 0;
  virtual int sampleRate() const = 0;
  virtual int bufferFrames() const = 0;
  // Time from a frame leaving the mixer to the listener hearing it (as far as it is known).
  virtual double outputLatencySeconds() const = 0;
  virtual std::string driverName() const = 0;
  // Main thread, once a frame: the headless device mixes `seconds` of sound here; the SDL
  // device only hands pending changes to the mixer (its callback does the mixing).
  virtual void advance(double seconds) = 0;
};

// Headless: a HeadlessAudioDevice that only moves the sources on (nobody hears it). Otherwise
// the SDL device (falling back to SDL's dummy driver when no device opens), and the headless
// device if even that fails.
std::unique_ptr<AudioDevice> openAudioDevice(bool headless);

}  // namespace dojo::platform
