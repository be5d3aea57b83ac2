/*
 * Turns the beat pulse into a pose in two phases. After a restart, update counts down the wait and
 * then lets record capture the rest pose and seed the turn angles or colours. From the next frame
 * on it writes the pose from that rest according to the mode. The stepping modes share one flag,
 * which is set on the first rising frame and cleared when the pulse stops rising, so one rise
 * makes one step.
 */
#include "combat/BeatOscillator.h"

#include <algorithm>
#include <cmath>

#include "platform/helpers/Random.h"

namespace dojo::combat {

namespace {

// -180 … 180.
float wrapDegrees(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

float squaredDistance(platform::Vec3 a, platform::Vec3 b) {
  const platform::Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

bool isTurn(BeatMode mode) {
  return mode == BeatMode::StepTurnX || mode == BeatMode::StepTurnY || mode == BeatMode::StepTurnZ;
}

}  // namespace

float& BeatOscillator::axisOf(platform::Vec3& v) const {
  if (settings_.mode == BeatMode::StepTurnX) return v.x;
  if (settings_.mode == BeatMode::StepTurnY) return v.y;
  return v.z;
}

void BeatOscillator::restart(PropPose& pose) {
  if (recorded_) pose = rest_;
  ready_ = false;
  stepping_ = false;
  wait_ = restDelay;
}

void BeatOscillator::record(PropPose& pose, platform::Random& random) {
  rest_ = pose;
  recorded_ = true;
  if (settings_.mode == BeatMode::PulseColor) {
    // This first colour shows until the pulse first rises; that step then starts from to_.
    from_ = settings_.gradient.evaluate(random.value());
    to_ = settings_.gradient.evaluate(random.value());
    pose.color = from_;
  }
  if (isTurn(settings_.mode)) {
    current_ = initial_ = pose.euler;
    target_ = initial_;
    if (!settings_.alternate) axisOf(target_) += settings_.amplitude;
  }
  ready_ = true;
}

// While the pulse is not rising the prop holds the angle it reached.
void BeatOscillator::turn(PropPose& pose, float pulse, bool rising) {
  if (!rising) {
    stepping_ = false;
    return;
  }
  if (!stepping_) {
    stepping_ = true;
    current_ = target_;
    target_ = current_;
    // The small tolerance absorbs float error. At the initial angle the swing goes out by
    // amplitude; anywhere else it heads back.
    if (settings_.alternate && squaredDistance(current_, initial_) >= 1e-10f)
      target_ = initial_;
    else
      axisOf(target_) += settings_.amplitude;
  }
  platform::Vec3 current = current_;
  platform::Vec3 target = target_;
  const float from = axisOf(current);
  // The prop takes the short way round, so a step of 270 degrees is played as -90.
  axisOf(pose.euler) = from + wrapDegrees(axisOf(target) - from) * std::clamp(pulse, 0.0f, 1.0f);
}

void BeatOscillator::update(PropPose& pose, float beatPulse, float longBeatPulse, float dt,
                            platform::Random& random) {
  const float pulse = settings_.useSecondPulse ? longBeatPulse : beatPulse;
  if (!ready_) {
    wait_ -= std::isfinite(dt) ? dt : 0.0f;
    if (wait_ > 0) return;
    record(pose, random);
    // Gives the next frame a real value to compare with when it decides whether the pulse is
    // rising.
    previousPulse_ = pulse;
    return;
  }
  // Leaves previousPulse_ alone, so one bad value cannot upset the next comparison.
  if (!std::isfinite(pulse)) return;
  const float a = settings_.amplitude;
  const float s = std::sin(pulse);
  // Amplitude counts in hundredths of scale and the absolute value means growth only: amplitude 20
  // at pulse 1 adds about 0.17.
  const float grow = std::fabs(s * a / 100.0f);
  const bool rising = pulse > previousPulse_;
  switch (settings_.mode) {
    case BeatMode::BobY:
      pose.position = rest_.position + platform::Vec3{0, s * a, 0};
      break;
    case BeatMode::BobX:
      pose.position = rest_.position + platform::Vec3{s * a, 0, 0};
      break;
    case BeatMode::PulseScaleX:
      pose.scale = rest_.scale + platform::Vec3{grow, 0, 0};
      break;
    case BeatMode::PulseScaleY:
      pose.scale = rest_.scale + platform::Vec3{0, grow, 0};
      break;
    case BeatMode::PulseScaleZ:
      pose.scale = rest_.scale + platform::Vec3{0, 0, grow};
      break;
    case BeatMode::PulseScale:
      pose.scale = rest_.scale + platform::Vec3{grow, grow, grow};
      break;
    case BeatMode::StepTurnX:
    case BeatMode::StepTurnY:
    case BeatMode::StepTurnZ:
      turn(pose, pulse, rising);
      break;
    case BeatMode::PulseFade:
      if (pose.canvasGroup)
        pose.groupAlpha = std::fabs(s);
      else
        pose.color = platform::withAlpha(rest_.color, std::min(std::fabs(s), 1.0f));
      break;
    case BeatMode::PulseColor:
      if (!rising) {
        stepping_ = false;
        break;
      }
      if (!stepping_) {
        stepping_ = true;
        from_ = to_;
        to_ = settings_.gradient.evaluate(random.value());
      }
      pose.color = platform::mix(from_, to_, std::clamp(pulse, 0.0f, 1.0f));
      break;
  }
  previousPulse_ = pulse;
}

}  // namespace dojo::combat
