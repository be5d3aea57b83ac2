// The badge of the miniboss's next step: its icon (switching sides or guarding; other steps
// keep the icon it had) and a bonus marker in the bonus's colour that breathes while shown.
#pragma once

#include "combat/CombatTypes.h"
#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

enum class BadgeIcon { Plain, SwitchSide, Guard };

class StepBadge {
 public:
  // The marker's colours for ReachBonus, HealthBonus and ChargeBonus; it starts in `marker`.
  StepBadge(platform::Color marker, platform::Color reach, platform::Color health, platform::Color charge)
      : marker_(marker), reach_(reach), health_(health), charge_(charge) {}

  void show(combat::PatternStep step, combat::EnemyBonus bonus);
  // Every frame: the marker's alpha is |sin(5 × age)| of its remembered alpha.
  void advance(float dt);

  BadgeIcon icon() const { return icon_; }
  bool markerShown() const { return markerShown_; }
  platform::Color marker() const;

 private:
  BadgeIcon icon_ = BadgeIcon::Plain;
  bool markerShown_ = false;
  platform::Color marker_;
  platform::Color reach_, health_, charge_;
  float rememberedAlpha_ = 1;
  float age_ = 0;
};

}  // namespace dojo::frontend
