// Decorates a prop on its own clock: waves its position or scale, or fades it, with a sine of
// the clock. Like the beat oscillator it records the rest state a moment after a (delayed)
// start or a restart, the recorded rest restored first. Plain logic over a PropPose.
#pragma once

#include "combat/PropPose.h"
#include "combat/TimeMode.h"

namespace dojo::combat {

struct TimeOscillatorSettings {
  TimeMode mode = TimeMode::WaveY;
  float amplitude = 0;
  float frequency = 1;  // radians of the sine per second
  float clock = 0;      // where the clock starts
  bool startDelayed = false;
};

class TimeOscillator {
 public:
  static constexpr float restDelay = 0.05f;

  explicit TimeOscillator(TimeOscillatorSettings settings);

  const TimeOscillatorSettings& settings() const { return settings_; }
  bool ready() const { return ready_; }
  float clock() const { return clock_; }
  const PropPose& rest() const { return rest_; }

  void restart(PropPose& pose);
  void update(PropPose& pose, float dt);

 private:
  TimeOscillatorSettings settings_;
  PropPose rest_;
  bool recorded_ = false;
  bool ready_ = false;
  float wait_ = 0;
  float clock_ = 0;
};

}  // namespace dojo::combat
