/*
 * Draws a stick figure whose whole pose is computed from its animator's clock. The fraction of the
 * current pass drives bounce and limb swing, and the count of whole passes picks the side. Sizes
 * are hundredths of the element's height, so the figure scales with its rect.
 */
#include "frontend/CountInDancer.h"

#include <cmath>
#include <numbers>

namespace dojo::frontend {

CountInDancer::CountInDancer(platform::Rect rectInParent, float referenceBpm)
    : UiElement(rectInParent), referenceBpm_(referenceBpm) {
  // Seconds per beat: 120 bpm makes a clip of 0.5 s. A tempo of zero or below falls back to 1 s,
  // which avoids the division.
  const float beat = referenceBpm > 0 ? 60 / referenceBpm : 1;
  animator.addState({danceState, {danceState, beat, true}, ""});
}

void CountInDancer::drawSelf(platform::DrawList& list, const platform::Rect& screen,
                             const platform::UiDrawState& state) const {
  // Down on the beat, up between beats; the arms and legs swap sides every other beat.
  const float phase = animator.clipProgress();
  const float pi = std::numbers::pi_v<float>;
  // Zero at both ends of a pass and 1 halfway, so one pass runs into the next without a jump.
  const float bounce = std::abs(std::sin(pi * phase));
  const bool even = static_cast<int>(std::floor(animator.normalizedTime())) % 2 == 0;
  // `mirrored` flips the sign, so a mirrored dancer swings the opposite way on the same beat.
  const float swing = (even != mirrored ? 1.0f : -1.0f) * std::sin(pi * phase);

  const float unit = screen.h / 100;
  const float cx = screen.x + screen.w / 2;
  const float hip = screen.y + screen.h * 0.62f - bounce * 6 * unit;
  const float neck = hip - 30 * unit;
  const platform::Color b = platform::withAlpha(body, state.alpha);
  const platform::Color a = platform::withAlpha(accent, state.alpha);
  const float limb = 5 * unit;
  auto line = [&](float x1, float y1, float x2, float y2, platform::Color c) {
    list.add(platform::LineCommand{x1, y1, x2, y2, c, limb});
  };

  line(cx, hip, cx, neck, b);
  list.add(platform::CircleCommand{cx, neck - 11 * unit, 10 * unit, b, true});
  // Arms raised on alternate sides.
  line(cx, neck + 4 * unit, cx - 18 * unit, neck - (10 + 14 * swing) * unit, a);
  // Screen y grows downwards. At swing 1 the left hand is 24 units above the neck and this one 4
  // below it.
  line(cx, neck + 4 * unit, cx + 18 * unit, neck - (10 - 14 * swing) * unit, a);
  // Legs: one steps out while the other bears the weight.
  const float foot = screen.y + screen.h * 0.98f;
  line(cx, hip, cx - (10 + 8 * swing) * unit, foot, b);
  line(cx, hip, cx + (10 - 8 * swing) * unit, foot, b);
}

}  // namespace dojo::frontend
