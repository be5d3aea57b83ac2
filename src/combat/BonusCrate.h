// A crate that stands on the stage, breaks with any hit and grants its own bonus. It is no
// enemy to the score: no points, no kill, no statistic. Main thread.
#pragma once

#include "combat/Enemy.h"

namespace dojo::combat {

// The crate's designer values, read from the Battle scene's data.
struct BonusCrateConfig {
  // ReachBonus, HealthBonus or ChargeBonus; any other value grants nothing.
  EnemyBonus crateBonus = EnemyBonus::NoBonus;
  int healthAmount = 0;
  int reachSize = 0;
  int reachBeats = 0;
};

class BonusCrate : public Enemy {
 public:
  BonusCrate(const EnemyKindConfig& kind, const BonusCrateConfig& config);

  // Configuration (the scene's).
  BonusCrateConfig values;

  void onSpawn() override;
  bool takeHit(HitKind aType, int dmg) override;
  void counterAttack() override {}
  void update() override;
  void onSlideEnd() override {}

  bool isBonusCrate() const override { return true; }

 private:
  void grantCrateBonus() const;
  platform::Sequence breakApart();
};

}  // namespace dojo::combat
