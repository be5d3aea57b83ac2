#include "platform/objects/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/helpers/Log.h"

namespace dojo::platform {
namespace {

// Sums of decimal frame times are inexact; without this slack 0.1 s of frames could leave a
// step of 0.1 s one rounding error short of due.
constexpr double stepSlack = 1e-9;

bool refused(double value, bool zeroAllowed, const char* what) {
  if (std::isfinite(value) && (value > 0.0 || (zeroAllowed && value == 0.0))) return false;
  log::warning(std::string("Time: refused ") + what + " " + std::to_string(value));
  return true;
}

}  // namespace

void Time::setTimeScale(double scale) {
  if (!refused(scale, true, "time scale")) timeScale_ = scale;
}

void Time::setFixedDeltaTime(double seconds) {
  if (!refused(seconds, false, "fixed delta time")) fixedDeltaTime_ = seconds;
}

void Time::setMaximumDeltaTime(double seconds) {
  if (!refused(seconds, false, "maximum delta time")) maximumDeltaTime_ = seconds;
}

void Time::beginFrame(double elapsedSeconds) {
  double elapsed = std::isfinite(elapsedSeconds) ? std::clamp(elapsedSeconds, 0.0, maximumDeltaTime_) : 0.0;
  ++frameCount_;
  unscaledDeltaTime_ = elapsed;
  deltaTime_ = elapsed * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  physicsAccumulator_ += deltaTime_;
}

bool Time::takePhysicsStep() {
  if (physicsAccumulator_ + stepSlack < fixedDeltaTime_) return false;
  physicsAccumulator_ -= fixedDeltaTime_;
  fixedTime_ += fixedDeltaTime_;
  ++physicsStepCount_;
  return true;
}

}  // namespace dojo::platform
