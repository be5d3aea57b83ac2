/*
 * Shifts backdrop layers against the pointer to suggest depth. Each update takes the gamepad
 * cursor's position while it leads and the pointer's otherwise, and follow() turns that point into
 * one offset per layer, which offset() hands out. Offsets are zero until the first follow().
 */
#include "frontend/PointerParallax.h"

#include <algorithm>
#include <cmath>

#include "frontend/GamepadCursor.h"
#include "platform/input/Input.h"

namespace dojo::frontend {

PointerParallax::PointerParallax(const platform::Input& input, std::vector<float> depths,
                                 platform::Vec2 screen)
    : input_(input), depths_(std::move(depths)), offsets_(depths_.size()), screen_(screen) {
  drawOrder = 200;  // the cursor goes over the interface too
}

platform::Vec2 PointerParallax::offset(std::size_t layer) const {
  return layer < offsets_.size() ? offsets_[layer] : platform::Vec2{};
}

// With a 1920 by 1080 screen, a point at (1160, 540) is 200 right of centre, so a layer of depth
// 0.1 moves 20 to the left. A non-finite coordinate counts as the centre, since clamp would let
// NaN through.
void PointerParallax::follow(platform::Vec2 point) {
  const float x = std::isfinite(point.x) ? std::clamp(point.x - screen_.x / 2, -1920.0f, 1920.0f) : 0.0f;
  const float y = std::isfinite(point.y) ? std::clamp(point.y - screen_.y / 2, -1080.0f, 1080.0f) : 0.0f;
  for (std::size_t i = 0; i < depths_.size(); ++i) offsets_[i] = {-x * depths_[i], -y * depths_[i]};
}

void PointerParallax::update() {
  const GamepadCursor* cursor = GamepadCursor::instance();
  if (cursor != nullptr && cursor->leading()) {
    follow(cursor->position());
  } else {
    const platform::Point p = input_.pointerPosition();
    follow({p.x, p.y});
  }
}

void PointerParallax::draw(platform::DrawList& list) const {
  if (const GamepadCursor* cursor = GamepadCursor::instance()) cursor->drawCursor(list);
}

}  // namespace dojo::frontend
