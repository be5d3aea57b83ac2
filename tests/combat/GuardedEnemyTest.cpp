/*
 * Checks the two guarded enemies, one that ignores charged strikes and one that takes nothing
 * else. Each case builds the matching enemy, gives it a guard object and hits it once, then
 * compares health, recoil, knockback, guard, health bar and kill count.
 */
#include "combat/GuardedEnemy.h"

#include <gtest/gtest.h>

#include "support/EnemyRig.h"

namespace dojo::combat {
namespace {

TEST(GuardedEnemyTest, TheGuardDecidesWhichHitsCount) {
  struct Case {
    bool chargeProof;
    HitKind hit;
    int damage;
    int healthAfter;  // 3 when the hit is ignored
  };
  // A disc hit does only its own damage to the charge-proof enemy, leaving 2 of 3, instead of
  // killing outright. Damage beyond the health, such as 4 against 3, stops at 0.
  const Case cases[] = {
      {true, HitKind::Strike, 1, 2},         {true, HitKind::ChargedStrike, 2, 3},
      {true, HitKind::DiscHit, 1, 2},        {true, HitKind::Strike, 10, 0},
      {false, HitKind::Strike, 1, 3},        {false, HitKind::DiscHit, 1, 3},
      {false, HitKind::ChargedStrike, 2, 1}, {false, HitKind::ChargedStrike, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.chargeProof ? "charge-proof" : "charge-only") << " hit "
                                    << static_cast<int>(c.hit) << " damage " << c.damage);
    EnemyRig rig;
    // The cast gives both branches of the conditional one type, as the two enemy classes share
    // only a base.
    GuardedEnemy& enemy =
        c.chargeProof ? static_cast<GuardedEnemy&>(rig.make<ChargeProofEnemy>("Brute(Clone)", true, -60, 3))
                      : rig.make<ChargeOnlyEnemy>("Brute(Clone)", true, -60, 3);
    enemy.guardVisual = &rig.engine.scenes().activeScene().createObject("Guard");
    EXPECT_EQ(enemy.isChargeProof(), c.chargeProof);
    const bool killed = enemy.takeHit(c.hit, c.damage);
    const bool taken = c.healthAfter != 3;
    EXPECT_EQ(enemy.health, c.healthAfter);
    EXPECT_EQ(killed, c.healthAfter == 0);
    EXPECT_EQ(enemy.recoiling, taken);
    EXPECT_EQ(enemy.knockbackPending, taken && !killed);
    // The guard stays up through ignored hits and survived ones alike, and goes down on the kill.
    EXPECT_EQ(enemy.guardVisual->activeSelf(), !killed);
    EXPECT_FLOAT_EQ(enemy.healthBar.width, 56.4f * static_cast<float>(c.healthAfter));
    EXPECT_EQ(rig.director->kills, killed ? 1 : 0);
  }
}

}  // namespace
}  // namespace dojo::combat
