// Decorates a prop with the level director's beat pulse: bobs, pulses its scale, turns it a
// step per beat, fades it or walks it through the colours of a gradient. It records the prop's
// rest state a moment after it starts (and again after a restart, the recorded rest restored
// first so a restart caught mid-pulse does not creep), then sets the pose from the rest every
// frame. Plain logic over a PropPose; the scenery owns and updates it.
#pragma once

#include "combat/BeatMode.h"
#include "combat/PropPose.h"
#include "platform/drawing/ColorGradient.h"

namespace dojo::platform {
class Random;
}

namespace dojo::combat {

struct BeatOscillatorSettings {
  BeatMode mode = BeatMode::BobY;
  float amplitude = 0;
  bool useSecondPulse = false;       // the director's longBeatPulse instead of beatPulse
  bool alternate = false;            // turn modes: swing between the initial angle and + amplitude
  platform::ColorGradient gradient;  // PulseColor
};

class BeatOscillator {
 public:
  // Seconds after a start or restart before the rest state is read.
  static constexpr float restDelay = 0.05f;

  explicit BeatOscillator(BeatOscillatorSettings settings) : settings_(std::move(settings)) {}

  const BeatOscillatorSettings& settings() const { return settings_; }
  bool ready() const { return ready_; }
  // The rest the pose is set from (valid once ready).
  const PropPose& rest() const { return rest_; }

  // Starts the wait for the rest state again; a rest recorded before is put back on the pose.
  void restart(PropPose& pose);
  // One frame of dt seconds with the director's two pulses (0..1).
  void update(PropPose& pose, float beatPulse, float longBeatPulse, float dt, platform::Random& random);

 private:
  void record(PropPose& pose, platform::Random& random);
  void turn(PropPose& pose, float pulse, bool rising);
  float& axisOf(platform::Vec3& v) const;

  BeatOscillatorSettings settings_;
  PropPose rest_;
  bool recorded_ = false;
  bool ready_ = false;
  float wait_ = restDelay;
  float previousPulse_ = 0;
  bool stepping_ = false;
  platform::Vec3 current_;
  platform::Vec3 initial_;
  platform::Vec3 target_;
  platform::Color from_;
  platform::Color to_;
};

}  // namespace dojo::combat
