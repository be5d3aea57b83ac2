/*
 * Keeps each reach as the sum of base, bonus and ability parts, capped at half the stage, and
 * tells which zone an offset falls in. Changed parts take effect in recompute, which first
 * advances a running shrink and then places the markers. update calls it too, so methods that only
 * set the parts show their result there. start must run before resetRanges, which restores the
 * values saved then.
 */
#include "combat/StrikeRange.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/objects/Object.h"
#include "platform/objects/Time.h"
#include "platform/ui/Text.h"

namespace dojo::combat {

namespace {

// The shrink fades the zones back to normal over this long.
constexpr float shrinkSeconds = 0.2f;
// Depth of the reach markers in front of the fighter.
constexpr float markerDepth = -662;

std::uint8_t channelTowards(float from, float to, float k) {
  return static_cast<std::uint8_t>(std::clamp(from + (to - from) * k, 0.0f, 255.0f));
}

}  // namespace

// Both reach ends are exclusive: with reaches of 2 and 3, offsets -2 and 3 are out of range, while
// -1.9 is left and 2.9 is right.
StrikeZone StrikeRange::zoneOf(float offset) const {
  if (-leftReach < offset && offset <= 0) return StrikeZone::LeftRange;
  if (0 < offset && offset < rightReach) return StrikeZone::RightRange;
  return StrikeZone::OutOfRange;
}

void StrikeRange::start() {
  bonusLeft = bonusRight = 0;
  abilityLeft = abilityRight = 0;
  savedStageWidth_ = stageWidth;
  savedBaseLeft_ = baseLeft;
  savedBaseRight_ = baseRight;
  recompute();
}

void StrikeRange::update() { recompute(); }

void StrikeRange::recompute() {
  // Goes first because it rewrites the bonuses that the sums below are made of.
  animateShrink();
  const float half = stageWidth * 0.5f;
  leftReach = std::min(baseLeft + bonusLeft + abilityLeft, half);
  rightReach = std::min(baseRight + bonusRight + abilityRight, half);
  if (leftMarker != nullptr) leftMarker->transform().localPosition = {-leftReach, 0, markerDepth};
  if (rightMarker != nullptr) rightMarker->transform().localPosition = {rightReach, 0, markerDepth};
}

void StrikeRange::animateShrink() {
  if (!shrinking) return;
  shrinkTime += static_cast<float>(time().deltaTime());
  const float k = std::clamp(shrinkTime / shrinkSeconds, 0.0f, 1.0f);
  // The zones flash white on the hit and fade back to their normal tint.
  for (auto* sprites : {&leftZoneSprites, &rightZoneSprites}) {
    for (StageSprite& zone : *sprites) {
      zone.color.r = channelTowards(255, normalColor.r, k);
      zone.color.g = channelTowards(255, normalColor.g, k);
      zone.color.b = channelTowards(255, normalColor.b, k);
      zone.color.a = channelTowards(zone.color.a, normalColor.a, k);
    }
  }
  // Falls in a straight line from the captured bonus: 0.05 s into the 0.2 s, k is 0.25 and a bonus
  // of 4 stands at 3. Whatever grow or shrinkStep changes meanwhile is overwritten here.
  bonusLeft = shrinkFromLeft * (1 - k);
  bonusRight = shrinkFromRight * (1 - k);
  if (shrinkTime >= shrinkSeconds) {
    shrinking = false;
    bonusLeft = bonusRight = 0;
  }
}

void StrikeRange::grow() {
  // Only the left reach is tested: both grow together and share the cap.
  if (leftReach >= stageWidth * 0.5f) return;
  bonusLeft += reachStep;
  bonusRight += reachStep;
  recompute();
}

void StrikeRange::shrinkStep() {
  bonusLeft = std::max(0.0f, bonusLeft - reachStep);
  bonusRight = std::max(0.0f, bonusRight - reachStep);
  recompute();
}

void StrikeRange::startShrink() {
  // A call during a running shrink must not capture half-faded bonuses or start the time again.
  if (shrinking) return;
  shrinkTime = 0;
  shrinking = true;
  shrinkFromLeft = bonusLeft;
  shrinkFromRight = bonusRight;
  abilityLeft = abilityRight = 0;
  recompute();
}

// Makes base plus bonus exactly half the stage: width 10 and base 2 give a bonus of 3. The reach
// follows at the next recompute.
void StrikeRange::fillToStage() {
  bonusLeft = stageWidth * 0.5f - baseLeft;
  bonusRight = stageWidth * 0.5f - baseRight;
}

void StrikeRange::grantAbilityReach(float size, int beats) {
  abilityBeats = beats;
  abilityLeft = abilityRight = size;
  showAbilityBeats();
}

void StrikeRange::abilityBeat() {
  if (abilityBeats <= 0) return;
  --abilityBeats;
  showAbilityBeats();
  if (abilityBeats == 0) abilityLeft = abilityRight = 0;
}

void StrikeRange::showAbilityBeats() {
  for (platform::Text* text : abilityBeatsTexts) {
    if (text != nullptr) text->text = std::to_string(abilityBeats);
  }
}

void StrikeRange::highlightSide(bool isLeft, bool on) {
  (isLeft ? leftHighlighted : rightHighlighted) = on;
  // While a shrink runs, animateShrink sets the colours, so only the flag is kept.
  if (shrinking) return;
  const platform::Color tint = on ? highlightColor : normalColor;
  for (StageSprite& zone : isLeft ? leftZoneSprites : rightZoneSprites) {
    zone.color = {tint.r, tint.g, tint.b, zone.color.a};
  }
}

void StrikeRange::resetRanges() {
  bonusLeft = bonusRight = 0;
  abilityLeft = abilityRight = 0;
  stageWidth = savedStageWidth_;
  baseLeft = savedBaseLeft_;
  baseRight = savedBaseRight_;
  // Set directly, without the cap or the markers; the recompute of the next update sees to both.
  leftReach = baseLeft;
  rightReach = baseRight;
}

}  // namespace dojo::combat
