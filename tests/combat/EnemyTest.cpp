/*
 * Pins down what a hit does to an enemy and what the enemy does to the fighter. A hit passes the
 * toughness check, lowers the health, resizes the health bar, and then either leaves a knockback
 * pending or kills, which grants the bonus and counts on the director. The rig supplies a fake
 * fighter that records the hits and bonuses it receives, so results are read from there, from the
 * range and from the director. Movement is timed: knockback waits for the fighter's slide, so
 * those checks depend on how long the rig has run.
 */
#include "combat/Enemy.h"

#include <gtest/gtest.h>

#include "platform/helpers/Log.h"
#include "support/EnemyRig.h"

namespace dojo::combat {
namespace {

constexpr double frame = testFrame;

TEST(EnemyTest, ToughnessDecidesWhichHitsCount) {
  struct Case {
    EnemyToughness toughness;
    HitKind hit;
    int damage;
    int healthAfter;  // 5 when the hit is ignored
  };
  // A disc hit kills at any of these toughnesses, taking all 5 health with a damage of 1. Armored
  // enemies ignore a strike of 1 but not one of 10, and strong ones ignore the charged strike that
  // armored ones take.
  const Case cases[] = {
      {EnemyToughness::Plain, HitKind::Strike, 1, 4},
      {EnemyToughness::Plain, HitKind::DiscHit, 1, 0},
      {EnemyToughness::Armored, HitKind::Strike, 1, 5},
      {EnemyToughness::Armored, HitKind::Strike, 10, 0},
      {EnemyToughness::Armored, HitKind::ChargedStrike, 2, 3},
      {EnemyToughness::Armored, HitKind::DiscHit, 1, 0},
      {EnemyToughness::Strong, HitKind::ChargedStrike, 2, 5},
      {EnemyToughness::Strong, HitKind::Strike, 1, 4},
      {EnemyToughness::Strong, HitKind::DiscHit, 1, 0},
  };
  for (const Case& c : cases) {
    EnemyRig rig;
    Enemy& enemy = rig.makeEnemy(true, -300, 5, c.toughness);
    const bool killed = enemy.takeHit(c.hit, c.damage);
    const bool taken = c.healthAfter != 5;
    SCOPED_TRACE(testing::Message() << "toughness " << static_cast<int>(c.toughness) << " hit "
                                    << static_cast<int>(c.hit) << " damage " << c.damage);
    EXPECT_EQ(enemy.health, c.healthAfter);
    EXPECT_EQ(killed, c.healthAfter == 0);
    EXPECT_EQ(enemy.recoiling, taken);
    // A killed enemy still recoils but gets no knockback, since it has no further fight to be
    // thrown back into.
    EXPECT_EQ(enemy.knockbackPending, taken && !killed);
    EXPECT_EQ(rig.director->kills, killed ? 1 : 0);
  }
}

TEST(EnemyTest, AnUnknownToughnessIsLoggedAndLeavesTheEnemyUnharmed) {
  EnemyRig rig;
  // The value 7 matches none of the toughnesses in use. A disc hit is chosen because it kills at
  // each of the known ones, so unchanged health shows that the hit was refused.
  Enemy& enemy = rig.makeEnemy(true, -300, 3, static_cast<EnemyToughness>(7));
  platform::log::startCapture();
  EXPECT_FALSE(enemy.takeHit(HitKind::DiscHit, 1));
  EXPECT_TRUE(platform::log::capturedContains("PROBLEM DESTROYING Grunt(Clone)"));
  platform::log::stopCapture();
  EXPECT_EQ(enemy.health, 3);
}

TEST(EnemyTest, HealthBarIsSizedByHealth) {
  EnemyRig rig;
  Enemy& enemy = rig.makeEnemy(true, -300, 3);
  // Each point of health is 56.4 wide: 3 give 169.2 and 2 give 112.8. The height stays fixed until
  // health reaches 0, when both sizes drop to 0 and the bar is hidden.
  EXPECT_FLOAT_EQ(enemy.healthBar.width, 169.2f);
  EXPECT_FLOAT_EQ(enemy.healthBar.height, 425);
  enemy.takeHit(HitKind::Strike, 1);
  EXPECT_FLOAT_EQ(enemy.healthBar.width, 112.8f);
  EXPECT_FLOAT_EQ(enemy.healthBar.height, 425);
  enemy.takeHit(HitKind::Strike, 2);
  EXPECT_FLOAT_EQ(enemy.healthBar.width, 0);
  EXPECT_FLOAT_EQ(enemy.healthBar.height, 0);
  EXPECT_FALSE(enemy.healthBar.shown);
}

TEST(EnemyTest, ASurvivingStruckEnemyIsThrownOutOfTheBaseReachWhenTheFighterArrives) {
  for (const bool isLeft : {true, false}) {
    EnemyRig rig;
    Enemy& enemy = rig.makeEnemy(isLeft, isLeft ? -60 : 60, 3);
    enemy.takeHit(HitKind::Strike, 1);
    rig.run(0.08);  // the fighter's slide (0.1 s) has not arrived yet
    EXPECT_FLOAT_EQ(enemy.object().transform().localPosition.x, isLeft ? -60 : 60);
    EXPECT_TRUE(enemy.knockedBack);
    // The run now totals 0.3 s, enough for the fighter's slide and the throw after it. The enemy
    // moves 100 outward on its own side, from -60 to -160 or from 60 to 160.
    rig.run(0.22);
    EXPECT_NEAR(enemy.object().transform().localPosition.x, isLeft ? -160 : 160, 1e-3);
    EXPECT_FALSE(enemy.knockedBack);
    EXPECT_FALSE(enemy.sliding);
  }
}

TEST(EnemyTest, KilledEnemiesGrantTheirBonus) {
  EnemyRig rig;
  Enemy& reach = rig.makeEnemy(true, -300, 1, EnemyToughness::Plain, EnemyBonus::ReachBonus, 100);
  Enemy& health = rig.makeEnemy(true, -300, 1, EnemyToughness::Plain, EnemyBonus::HealthBonus, 2);
  // The charge bonus ignores its amount: 0 is passed here and one charge is still added.
  Enemy& charge = rig.makeEnemy(true, -300, 1, EnemyToughness::Plain, EnemyBonus::ChargeBonus, 0);
  Enemy& scythe = rig.makeEnemy(true, -300, 1, EnemyToughness::Plain, EnemyBonus::ScytheBonus, 4);
  Enemy& none = rig.makeEnemy(true, -300, 1);
  for (Enemy* enemy : {&reach, &health, &charge, &scythe, &none})
    EXPECT_TRUE(enemy->takeHit(HitKind::Strike, 1));

  // The reach bonus widens both sides by its amount, although the killed enemy stood on the left.
  // Its length of 5 beats does not come from the amount.
  EXPECT_FLOAT_EQ(rig.range->abilityLeft, 100);
  EXPECT_FLOAT_EQ(rig.range->abilityRight, 100);
  EXPECT_EQ(rig.range->abilityBeats, 5);
  EXPECT_EQ(rig.fighter.healthAdded, std::vector<int>{2});
  EXPECT_EQ(rig.fighter.chargesAdded, std::vector<int>{1});
  EXPECT_EQ(rig.fighter.weaponsEquipped, (std::vector<FakeFighter::Weapon>{{WeaponKind::Scythe, 4}}));
  // The enemy without a bonus counts as a kill like the others.
  EXPECT_EQ(rig.director->kills, 5);
}

TEST(EnemyTest, AKillIsReportedByTheKindInTheName) {
  EnemyRig rig;
  std::vector<session::StatKind> reported;
  rig.director->results.reportStat = [&](session::StatKind kind, int count) {
    EXPECT_EQ(count, 1);
    reported.push_back(kind);
  };
  rig.makeEnemy(true, -300, 1).takeHit(HitKind::Strike, 1);  // "Grunt(Clone)"
  EXPECT_EQ(reported, std::vector<session::StatKind>{session::StatKind::GruntKilled});
}

TEST(EnemyTest, OnExpertAHealthBonusIsDropped) {
  for (const session::Difficulty difficulty : {session::Difficulty::Hard, session::Difficulty::Expert}) {
    EnemyRig rig;
    // The difficulty is set before the enemy is made, so it is already in place during both setup
    // and kill.
    rig.director->setup.difficulty = difficulty;
    Enemy& enemy = rig.makeEnemy(true, -300, 1, EnemyToughness::Plain, EnemyBonus::HealthBonus, 2);
    enemy.takeHit(HitKind::Strike, 1);
    const bool expert = difficulty == session::Difficulty::Expert;
    EXPECT_EQ(enemy.bonusType, expert ? EnemyBonus::NoBonus : EnemyBonus::HealthBonus);
    EXPECT_EQ(rig.fighter.healthAdded.size(), expert ? 0u : 1u);
  }
}

TEST(EnemyTest, EnemiesWithinAttackDistanceOrPastTheFighterAttack) {
  struct Case {
    bool isLeft;
    float x;
    bool attacks;
  };
  // An enemy attacks once it is close enough, 20 but not yet 30 away, or once it has crossed to
  // the other side, where even 50 away counts.
  const Case cases[] = {
      {true, -30, false}, {true, -20, true}, {true, 50, true},  // overshot: past the fighter on the right
      {false, 30, false}, {false, 20, true}, {false, -50, true},
  };
  for (const Case& c : cases) {
    EnemyRig rig;
    Enemy& enemy = rig.makeEnemy(c.isLeft, c.x);
    rig.run(frame);
    SCOPED_TRACE(testing::Message() << (c.isLeft ? "left" : "right") << " x " << c.x);
    if (!c.attacks) {
      EXPECT_TRUE(rig.fighter.hits.empty());
      continue;
    }
    // The hit is reported with the enemy's own side, even when it has overshot and stands on the
    // other one.
    EXPECT_EQ(rig.fighter.hits, (std::vector<FakeFighter::Hit>{{c.isLeft, 1}}));
    EXPECT_TRUE(enemy.sliding);  // springs back out of the base reach
    // The sign points back to the enemy's side: negative for the left, positive for the right.
    EXPECT_FLOAT_EQ(enemy.slideDistance, c.isLeft ? -100 : 100);
    EXPECT_FLOAT_EQ(enemy.slideDuration, 0.25f);
  }
}

}  // namespace
}  // namespace dojo::combat
