/*
 * Turns a step and its bonus into an icon and a marker colour, then pulses that colour by an age
 * that grows only while the marker shows. A step without a bonus hides the marker but leaves its
 * colour and age as they were.
 */
#include "frontend/StepBadge.h"

#include <algorithm>
#include <cmath>

namespace dojo::frontend {

void StepBadge::show(combat::PatternStep step, combat::EnemyBonus bonus) {
  if (step == combat::PatternStep::SwitchSide) icon_ = BadgeIcon::SwitchSide;
  if (step == combat::PatternStep::Guarded) icon_ = BadgeIcon::Guard;
  markerShown_ = bonus != combat::EnemyBonus::NoBonus;
  if (bonus == combat::EnemyBonus::ReachBonus) marker_ = reach_;
  if (bonus == combat::EnemyBonus::HealthBonus) marker_ = health_;
  if (bonus == combat::EnemyBonus::ChargeBonus) marker_ = charge_;
  // Kept as a fraction because marker() replaces the colour's own alpha by the pulse times this
  // peak.
  rememberedAlpha_ = static_cast<float>(marker_.a) / 255;
}

void StepBadge::advance(float dt) {
  if (markerShown_ && std::isfinite(dt) && dt > 0) age_ += dt;
}

platform::Color StepBadge::marker() const {
  platform::Color c = marker_;
  c.a = 255;
  return platform::withAlpha(c, std::min(std::abs(std::sin(5 * age_)), 1.0f) * rememberedAlpha_);
}

}  // namespace dojo::frontend
