// Enemies whose guard lets only one class of hit through: the charge-proof kind ignores (and
// stops) charged strikes, the charge-only kind is hurt by nothing else. Main thread.
#pragma once

#include "combat/Enemy.h"

namespace dojo::combat {

class GuardedEnemy : public Enemy {
 public:
  using Enemy::Enemy;

  // Configuration (the scene's).
  platform::Object* guardVisual = nullptr;  // hidden when the enemy dies; may be absent

  bool takeHit(HitKind aType, int dmg) override;

 protected:
  virtual bool letsThrough(HitKind aType) const = 0;
};

class ChargeProofEnemy final : public GuardedEnemy {
 public:
  using GuardedEnemy::GuardedEnemy;
  bool isChargeProof() const override { return true; }

 protected:
  bool letsThrough(HitKind aType) const override { return aType != HitKind::ChargedStrike; }
};

class ChargeOnlyEnemy final : public GuardedEnemy {
 public:
  using GuardedEnemy::GuardedEnemy;

 protected:
  bool letsThrough(HitKind aType) const override { return aType == HitKind::ChargedStrike; }
};

}  // namespace dojo::combat
