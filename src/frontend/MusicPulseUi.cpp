/*
 * Maps the beat pulse onto four lists of images, each target running in a straight line between
 * its two end values. Every frame computes from those values, or for scale from a remembered
 * rectangle, so nothing adds up over time.
 */
#include "frontend/MusicPulseUi.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "session/LevelDirector.h"

namespace dojo::frontend {

namespace {

float between(const PulseTarget& target, float t) { return target.from + t * (target.to - target.from); }

}  // namespace

platform::Rect MusicPulseUi::restOf(const platform::Image& image) {
  for (const Rest& rest : rests_) {
    if (rest.image == &image) return rest.rect;
  }
  // The rectangle an image has when first scaled becomes its rest, kept under the image's address.
  rests_.push_back({&image, image.rect});
  return image.rect;
}

void MusicPulseUi::show(float pulse) {
  const float t = std::isfinite(pulse) ? std::clamp(pulse, 0.0f, 1.0f) : 0.0f;
  for (const PulseTarget& target : alphaTargets) {
    if (target.image != nullptr)
      target.image->color = platform::withAlpha(
          {target.image->color.r, target.image->color.g, target.image->color.b, 255}, between(target, t));
  }
  for (const PulseTarget& target : fillTargets) {
    if (target.image == nullptr) continue;
    target.image->color = platform::withAlpha(
        {target.image->color.r, target.image->color.g, target.image->color.b, 255}, 0.8f + 0.2f * t);
    target.image->fillAmount = std::clamp(between(target, t), 0.0f, 1.0f);
  }
  for (const PulseTarget& target : scaleTargets) {
    if (target.image == nullptr) continue;
    const platform::Rect rest = restOf(*target.image);
    const float scale = std::max(0.0f, between(target, t));
    const float w = rest.w * scale, h = rest.h * scale;
    // Half the change goes to each side: x 100 and width 50 at scale 1.2 become 95 and 60.
    target.image->rect = {rest.x + (rest.w - w) / 2, rest.y + (rest.h - h) / 2, w, h};
  }
  // Runs after scaling, which rewrites the whole rectangle, so an image in both lists ends at this
  // x.
  for (const PulseTarget& target : positionTargets) {
    if (target.image != nullptr) target.image->rect.x = between(target, t);
  }
}

void MusicPulseUi::update() {
  const session::LevelDirector* followed =
      director != nullptr ? director : session::LevelDirector::instance();
  show(followed != nullptr ? followed->beatPulse : 0.0f);
}

}  // namespace dojo::frontend
