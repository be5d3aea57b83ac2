#include "combat/BonusCrate.h"

#include "combat/FighterTarget.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "platform/objects/Object.h"

namespace dojo::combat {

namespace {

constexpr float breakSeconds = 0.05f;

}  // namespace

BonusCrate::BonusCrate(const EnemyKindConfig& kind, const BonusCrateConfig& config)
    : Enemy(kind), values(config) {}

void BonusCrate::onSpawn() {
  health = 1;
  walkSpeed = 0;
  recoiling = true;
  scoreValue = 0;
}

void BonusCrate::update() {
  // The attack pose and the recoil timer clear this; a crate never shows the range poses.
  recoiling = true;
  Enemy::update();
}

bool BonusCrate::takeHit(HitKind /*aType*/, int /*dmg*/) {
  startRecoil();
  healthBar.shown = false;
  killed = true;
  grantCrateBonus();
  startSequence(breakApart());
  return true;
}

void BonusCrate::grantCrateBonus() const {
  switch (values.crateBonus) {
    case EnemyBonus::ReachBonus:
      if (StrikeRange* range = StrikeRange::instance())
        range->grantAbilityReach(static_cast<float>(values.reachSize), values.reachBeats);
      break;
    case EnemyBonus::HealthBonus:
      if (FighterTarget* fighter = FighterTarget::instance()) fighter->addHealth(values.healthAmount, false);
      break;
    case EnemyBonus::ChargeBonus:
      if (auto* spawner = SpawnDirector::instance()) spawner->grantCharge();
      break;
    default:
      break;
  }
}

platform::Sequence BonusCrate::breakApart() {
  co_await platform::seconds(breakSeconds);
  // Deactivated, not destroyed: the strike that broke it has handed it back to its pool.
  object().setActive(false);
}

}  // namespace dojo::combat
