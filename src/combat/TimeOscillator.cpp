/*
 * Waits out the rest delay, records the pose as the rest state, then computes each pose from that
 * rest and the sine, so the offsets do not add up from update to update.
 */
#include "combat/TimeOscillator.h"

#include <algorithm>
#include <cmath>

namespace dojo::combat {

TimeOscillator::TimeOscillator(TimeOscillatorSettings settings)
    : settings_(settings), wait_(settings.startDelayed ? restDelay : 0.0f), clock_(settings.clock) {}

void TimeOscillator::restart(PropPose& pose) {
  // Before the first recording rest_ is only a default pose and must not be written to the prop.
  if (recorded_) pose = rest_;
  ready_ = false;
  wait_ = restDelay;
}

void TimeOscillator::update(PropPose& pose, float dt) {
  // A NaN added to wait_ or clock_ would stay there for good.
  if (!std::isfinite(dt)) return;
  if (!ready_) {
    wait_ -= dt;
    if (wait_ > 0) return;
    rest_ = pose;
    recorded_ = ready_ = true;
  }
  clock_ += dt;
  const float s = std::sin(clock_ * settings_.frequency);
  const float a = settings_.amplitude;
  // The amplitude counts in hundredths and the absolute value only enlarges: amplitude 20 at a
  // sine of -0.5 adds 0.1 to the scale.
  const float grow = std::fabs(s * a / 100.0f);
  switch (settings_.mode) {
    case TimeMode::WaveY:
      pose.position = rest_.position + platform::Vec3{0, s * a, 0};
      break;
    case TimeMode::WaveX:
      pose.position = rest_.position + platform::Vec3{s * a, 0, 0};
      break;
    case TimeMode::WaveScaleX:
      pose.scale.x = rest_.scale.x + grow;
      break;
    case TimeMode::WaveScaleY:
      pose.scale.y = rest_.scale.y + grow;
      break;
    case TimeMode::WaveScaleXY:
      pose.scale = {rest_.scale.x + grow, rest_.scale.y + grow, 1};
      break;
    case TimeMode::WaveFade:
      if (pose.canvasGroup)
        pose.groupAlpha = std::fabs(s);
      else
        pose.color = platform::withAlpha(rest_.color, std::min(std::fabs(s), 1.0f));
      break;
  }
}

}  // namespace dojo::combat
