/*
 * One sequence carries the shake: shake stores the strength and starts it if none is running, and
 * the sequence then tilts the pivot each frame until the decay runs out and the resting rotation
 * is put back.
 */
#include "combat/CameraShake.h"

#include <algorithm>

#include "platform/helpers/Random.h"
#include "platform/objects/Object.h"
#include "platform/objects/Time.h"

namespace dojo::combat {
namespace {

// The rig looks down onto the stage at this pitch; shakes tilt around it.
constexpr float rigPitch = -11;
// The decay multiplies and would approach zero without reaching it in ordinary frames, so this
// value ends the loop.
constexpr float restThreshold = 0.0005f;

// Draws from the cube and rejects points outside the sphere, which keeps directions even; about
// half the draws pass.
platform::Vec3 pointInUnitSphere(platform::Random& random) {
  for (;;) {
    const platform::Vec3 p{random.range(-1, 1), random.range(-1, 1), random.range(-1, 1)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
  }
}

}  // namespace

void CameraShake::start() {
  if (pivot != nullptr) restingRotation = pivot->transform().localEulerAngles;
  if (shakeOnStart) shake(defaultAmount, defaultDuration);
}

void CameraShake::shake(float newAmount, float duration) {
  amount = defaultAmount = newAmount;
  defaultDuration = duration;
  if (shaking) return;
  startSequence(shakeSequence());
}

platform::Sequence CameraShake::shakeSequence() {
  shaking = true;
  remaining = startRemaining = defaultDuration;
  float amplitude = amount;
  while (remaining > restThreshold) {
    const platform::Vec3 p = pointInUnitSphere(platform::Random::shared());
    const platform::Vec3 target{p.x * amplitude + rigPitch, p.y * amplitude, 0};
    const float dt = static_cast<float>(time().deltaTime());
    if (pivot != nullptr) {
      platform::Vec3& rotation = pivot->transform().localEulerAngles;
      rotation = smooth ? rotation + (target - rotation) * std::clamp(dt * smoothness, 0.0f, 1.0f) : target;
    }
    level = startRemaining > 0 ? remaining / startRemaining : 0;
    amplitude = level * amount;
    // Exponential decay, so the duration is a starting level and not a count of seconds: 0.5 takes
    // about seven seconds to reach the threshold. The cap keeps the factor from going negative on
    // a long frame.
    remaining *= 1 - std::min(dt, 1.0f);
    co_await platform::nextFrame();
  }
  if (pivot != nullptr) pivot->transform().localEulerAngles = restingRotation;
  shaking = false;
}

}  // namespace dojo::combat
