/*
 * Ages a text each frame and derives its height and opacity from that age alone, so advance is
 * what changes the state. update destroys the object once the duration is used up.
 */
#include "frontend/FloatingText.h"

#include <algorithm>
#include <cmath>

#include "platform/drawing/Camera.h"
#include "platform/objects/Object.h"
#include "platform/objects/Time.h"

namespace dojo::frontend {

namespace {

// A ratio that is not finite counts as finished, which keeps NaN out of positions and colours.
float clamp01(float t) { return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 1.0f; }

}  // namespace

FloatingText::FloatingText(std::string text, platform::Vec2 from, FloatingTextLook look,
                           const platform::Camera* camera)
    : text_(std::move(text)), from_(from), look_(look), camera_(camera) {}

platform::Vec2 FloatingText::position() const {
  const float t = look_.duration > 0 ? clamp01(age_ / look_.duration) : 1.0f;
  // World y points up, the screen's down: the text climbs either way.
  const float climb = look_.rise * t * (camera_ != nullptr ? 1.0f : -1.0f);
  return {from_.x, from_.y + climb};
}

float FloatingText::alpha() const {
  // With a duration of 1.2 s the fade starts at 0.72 s and lasts 0.48 s, so at 0.96 s alpha is
  // 0.5. A duration of zero skips the division and gives 0.
  const float fadeStart = 0.6f * look_.duration;
  const float fadeLength = 0.4f * look_.duration;
  if (!(fadeLength > 0)) return age_ < look_.duration ? 1.0f : 0.0f;
  return 1 - clamp01((age_ - fadeStart) / fadeLength);
}

bool FloatingText::advance(float dt) {
  // Zero, negative or non-finite steps are ignored, so the age cannot run backwards.
  if (std::isfinite(dt) && dt > 0) age_ += dt;
  return age_ < look_.duration;
}

void FloatingText::update() {
  if (!advance(static_cast<float>(time().deltaTime()))) object().destroy();
}

void FloatingText::draw(platform::DrawList& list) const {
  const platform::Vec2 at = camera_ != nullptr ? camera_->worldToScreen(position()) : position();
  list.add(platform::TextCommand{text_, at.x, at.y, look_.size, platform::withAlpha(look_.color, alpha()),
                                 platform::TextAlign::Center});
}

}  // namespace dojo::frontend
