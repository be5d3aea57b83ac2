/*
 * Integrates a spin in two stages: physics steps turn held keys into a clamped speed, and frames
 * turn that speed into an angle. Drawing reads both, the angle to place the stripes and the speed
 * for the bar below the wheel.
 */
#include "frontend/SpinTester.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/input/Input.h"
#include "platform/objects/Time.h"

namespace dojo::frontend {

// Negated, so Up, which lowers the speed, gives a positive amount. It saturates at a quarter of
// the top speed: −10 gives 0.1, and −25 or beyond gives 0.25.
float SpinTester::motionAmount() const { return std::clamp(-speed_ / maxAngularSpeed, -0.25f, 0.25f); }

void SpinTester::fixedUpdate() {
  const float dt = static_cast<float>(time().fixedDeltaTime());
  if (input_.key(platform::KeyCode::UpArrow)) speed_ -= look_.torque * dt;
  if (input_.key(platform::KeyCode::DownArrow)) speed_ += look_.torque * dt;
  speed_ = std::clamp(speed_, -maxAngularSpeed, maxAngularSpeed);
}

void SpinTester::update() {
  angle_ = std::fmod(angle_ + speed_ * static_cast<float>(time().deltaTime()), 2 * std::numbers::pi_v<float>);
}

void SpinTester::draw(platform::DrawList& list) const {
  const platform::Vec2 c = look_.centre;
  list.add(platform::CircleCommand{c.x, c.y, look_.radius, look_.color, true});
  // A wheel seen edge-on about x: its stripes run up and down as it turns.
  for (int i = 0; i < 6; ++i) {
    const float a = angle_ + static_cast<float>(i) * std::numbers::pi_v<float> / 3;
    if (std::cos(a) < 0) continue;  // the far side
    const float y = c.y - std::sin(a) * look_.radius;
    const float half = std::sqrt(std::max(0.0f, look_.radius * look_.radius - (y - c.y) * (y - c.y)));
    list.add(platform::LineCommand{c.x - half, y, c.x + half, y, look_.stripe, 4});
  }
  // The amount's size is at most 0.25, so times 4 the bar runs from nothing to the full diameter:
  // 0.1 at radius 60 gives 120 × 0.4 = 48 pixels.
  const float amount = motionAmount();
  list.add(platform::FillRectCommand{
      {c.x - look_.radius, c.y + look_.radius + 12, look_.radius * 2 * std::abs(amount) * 4, 6},
      look_.stripe});
}

}  // namespace dojo::frontend
