#include "combat/BonusCrate.h"

#include <gtest/gtest.h>

#include "support/EnemyRig.h"

namespace dojo::combat {
namespace {

BonusCrate& makeCrate(EnemyRig& rig, EnemyBonus crateBonus, float x = -60) {
  BonusCrateConfig values;
  values.crateBonus = crateBonus;
  values.healthAmount = 2;
  values.reachSize = 40;
  values.reachBeats = 3;
  auto& crate = rig.make<BonusCrate>("Grunt(Clone)", true, x, 3, values);
  crate.scoreValue = 100;  // the kind's score, which a crate drops
  // The spawn entry's own bonus is never granted.
  crate.setup(true, 0, 0, EnemyBonus::ScytheBonus, 5, EnemyToughness::Plain);
  return crate;
}

TEST(BonusCrateTest, AnyHitBreaksItForItsBonusWithoutScoreKillOrStatistic) {
  struct Case {
    EnemyBonus crateBonus;
    float reachGranted;
    std::vector<int> health;
    std::vector<int> charges;
  };
  const Case cases[] = {
      {EnemyBonus::ReachBonus, 40, {}, {}},
      {EnemyBonus::HealthBonus, 0, {2}, {}},
      {EnemyBonus::ChargeBonus, 0, {}, {1}},
      {EnemyBonus::KatanaBonus, 0, {}, {}},  // not a crate bonus: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "crate bonus " << static_cast<int>(c.crateBonus));
    EnemyRig rig;
    int stats = 0;
    rig.director->results.reportStat = [&](session::StatKind, int) { ++stats; };
    BonusCrate& crate = makeCrate(rig, c.crateBonus);
    EXPECT_EQ(crate.scoreValue, 0);
    EXPECT_TRUE(crate.takeHit(HitKind::Strike, 1));
    EXPECT_FLOAT_EQ(rig.range->abilityLeft, c.reachGranted);
    EXPECT_EQ(rig.range->abilityBeats, c.reachGranted > 0 ? 3 : 0);
    EXPECT_EQ(rig.fighter.healthAdded, c.health);
    EXPECT_EQ(rig.fighter.chargesAdded, c.charges);
    EXPECT_TRUE(rig.fighter.weaponsEquipped.empty());
    EXPECT_EQ(rig.director->kills, 0);
    EXPECT_EQ(stats, 0);
    rig.run(0.06);
    // Gone from the stage but kept for its pool, which the strike handed it back to.
    EXPECT_FALSE(crate.object().activeSelf());
    EXPECT_FALSE(crate.object().isDestroying());
  }
}

TEST(BonusCrateTest, ItStandsStillShowsNoRangePosesAndNeverCounterAttacks) {
  EnemyRig rig;
  BonusCrate& crate = makeCrate(rig, EnemyBonus::HealthBonus);
  crate.animator.emplace();
  EXPECT_EQ(crate.health, 1);
  EXPECT_FLOAT_EQ(crate.walkSpeed, 0);
  crate.counterAttack();
  rig.run(0.5);
  EXPECT_TRUE(rig.fighter.hits.empty());
  EXPECT_EQ(crate.currentAnimation, static_cast<int>(EnemyAnimation::Walk));

  // The fighter slid up to it: it strikes once and bounces back, still without range poses.
  rig.range->bonusLeft = 100;  // a reach of 200: still in reach after bouncing back
  crate.placeAt(-20);
  rig.run(1);
  EXPECT_EQ(rig.fighter.hits.size(), 1u);
  EXPECT_NEAR(xOf(crate), -120, 1e-3);
  EXPECT_NE(crate.currentAnimation, static_cast<int>(EnemyAnimation::PrepareAttack));
}

}  // namespace
}  // namespace dojo::combat
