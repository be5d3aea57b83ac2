/*
 * Turns stick deflection into a screen position in fixed ticks, so its speed does not depend on
 * the frame rate. update gathers unscaled time and spends it tick by tick; drawCursor shows the
 * ring and dot while the last movement is recent.
 */
#include "frontend/GamepadCursor.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/objects/Time.h"

namespace dojo::frontend {

GamepadCursor::GamepadCursor(const platform::Input& input, GamepadCursorSettings settings,
                             platform::Vec2 screen)
    : input_(input), settings_(std::move(settings)), screen_(screen), position_(screen * 0.5f) {}

float GamepadCursor::axis(const std::string& name) const {
  auto stick = [this](platform::ControllerAxis a) {
    const float v = input_.controllerAxis(a);
    // Past the dead zone the value is passed on unscaled: with a zone of 0.2, 0.19 gives 0 and
    // 0.21 stays 0.21.
    return std::abs(v) > input_.stickDeadZone ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  };
  if (name == "RightStickX") return stick(platform::ControllerAxis::RightX);
  if (name == "RightStickY") return stick(platform::ControllerAxis::RightY);
  if (name == "Horizontal") return input_.axis("Horizontal");
  if (name == "Vertical") return -input_.axis("Vertical");  // up is −y on screen
  return 0;
}

void GamepadCursor::update() {
  const float dt = static_cast<float>(time().unscaledDeltaTime());
  if (!std::isfinite(dt) || dt <= 0) return;
  sinceMoved_ += dt;
  clock_ += dt;
  // A long frame catches up a few ticks, not hundreds.
  clock_ = std::min(clock_, 10 * tickSeconds);
  // A 0.04 s frame on an empty clock runs two ticks and carries 0.01 s over to the next.
  while (clock_ >= tickSeconds) {
    clock_ -= tickSeconds;
    const float x = axis(settings_.axisX), y = axis(settings_.axisY);
    // The tick is already paid for, so time spent at rest is not saved up into a later jump.
    if (x == 0 && y == 0) continue;
    position_ = {std::clamp(position_.x + settings_.step * x, 0.0f, screen_.x),
                 std::clamp(position_.y + settings_.step * y, 0.0f, screen_.y)};
    sinceMoved_ = 0;
  }
}

void GamepadCursor::drawCursor(platform::DrawList& list) const {
  if (!leading()) return;
  list.add(platform::CircleCommand{position_.x, position_.y, 10, settings_.color, false});
  list.add(platform::CircleCommand{position_.x, position_.y, 3, settings_.color, true});
}

}  // namespace dojo::frontend
