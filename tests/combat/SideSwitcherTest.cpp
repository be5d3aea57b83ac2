/*
 * Steps a side-switching enemy through its hits and checks where it ends up, on which spawner list
 * and with which flags. Each hit it survives uses the next entry of a bool plan: false knocks it
 * back on its current side, true sends it across to the other. takeHit settles the outcome at once
 * and returns true on a kill, while the movement plays out over the frames that rig.run steps. So
 * the tests read pending flags before running the rig and positions after.
 */
#include "combat/SideSwitcher.h"

#include <gtest/gtest.h>

#include "platform/helpers/Log.h"
#include "support/EnemyRig.h"

namespace dojo::combat {
namespace {

// The rig does not list what it makes, so the switcher is pushed onto leftEnemies here; a switch
// has to find it there to move it. With 1 damage a hit, health − 1 plan entries cover each hit it
// survives.
SideSwitcher& makeSwitcher(EnemyRig& rig, int health, std::vector<bool> plan, float x = -40) {
  auto& switcher =
      rig.make<SideSwitcher>("Grunt(Clone)", true, x, health, SideSwitcherConfig{std::move(plan)});
  switcher.sideMarker = &rig.engine.scenes().activeScene().createObject("Marker");
  rig.spawner->leftEnemies.push_back(&switcher);
  return switcher;
}

TEST(SideSwitcherTest, ItChangesSidesAfterTheHitsItsPlanNames) {
  EnemyRig rig;
  SideSwitcher& switcher = makeSwitcher(rig, 4, {false, true, false});

  struct Hit {
    bool isLeft;
    float x;  // 0.3 s later
  };
  const Hit hits[] = {
      {true, -140},  // knocked back out of the base reach
      {false, 50},   // slid one reach step inside the right reach (100 − 10) further
      {false, 150},  // knocked back on its new side
  };
  float at = -40;
  for (const Hit& hit : hits) {
    SCOPED_TRACE(testing::Message() << "hit " << switcher.hitCount + 1);
    switcher.placeAt(at);
    EXPECT_FALSE(switcher.takeHit(HitKind::Strike, 1));
    rig.run(0.3);
    EXPECT_EQ(switcher.isLeft, hit.isLeft);
    EXPECT_NEAR(xOf(switcher), hit.x, 1e-3);
    EXPECT_FALSE(switcher.busy);
    // The next hit starts from a spot in reach on the side it now holds, not from where the
    // knockback left it.
    at = hit.isLeft ? -40 : 50;
  }
  EXPECT_TRUE(rig.spawner->leftEnemies.empty());
  ASSERT_EQ(rig.spawner->rightEnemies.size(), 1u);
  EXPECT_EQ(rig.spawner->rightEnemies.front(), &switcher);
  EXPECT_EQ(switcher.sideMarker->transform().localScale, (platform::Vec3{-1, 3, 1}));
  EXPECT_FLOAT_EQ(switcher.healthBar.width, 56.4f);
  // Three hits took the health from 4 to 1, so this one kills and needs no plan entry.
  EXPECT_TRUE(switcher.takeHit(HitKind::Strike, 1));
  EXPECT_EQ(rig.director->kills, 1);
}

TEST(SideSwitcherTest, WhileSwitchingItIsImmune) {
  EnemyRig rig;
  SideSwitcher& switcher = makeSwitcher(rig, 3, {true, true});
  switcher.takeHit(HitKind::Strike, 1);
  // busy is set by the hit itself, switching only once a frame has started the slide.
  EXPECT_TRUE(switcher.busy);
  rig.run(testFrame);  // the slide across starts
  ASSERT_TRUE(switcher.switching);
  EXPECT_FALSE(switcher.takeHit(HitKind::DiscHit, 1));
  EXPECT_EQ(switcher.health, 2);
  rig.run(0.2);
  EXPECT_FALSE(switcher.isLeft);
}

TEST(SideSwitcherTest, TheDiscKillsItWhateverItsHealth) {
  for (const int health : {1, 6}) {
    EnemyRig rig;
    // Five entries cover the longer case, where 1 damage still takes 6 health to 0.
    SideSwitcher& switcher = makeSwitcher(rig, health, std::vector<bool>(5, true));
    EXPECT_TRUE(switcher.takeHit(HitKind::DiscHit, 1)) << "health " << health;
    EXPECT_EQ(switcher.health, 0);
    EXPECT_FALSE(switcher.healthBar.shown);
    EXPECT_FALSE(switcher.sideMarker->activeSelf());
  }
}

TEST(SideSwitcherTest, AHitBeyondThePlanIsLoggedAndKnocksItBack) {
  EnemyRig rig;
  SideSwitcher& switcher = makeSwitcher(rig, 3, {true});
  switcher.takeHit(HitKind::Strike, 1);
  rig.run(0.3);
  platform::log::startCapture();
  switcher.placeAt(50);
  EXPECT_FALSE(switcher.takeHit(HitKind::Strike, 1));
  EXPECT_TRUE(
      platform::log::capturedContains("The side switcher Grunt(Clone) has no switch plan entry for hit 2"));
  platform::log::stopCapture();
  // No frame has run since the hit, so the chosen move is still pending and can be read from its
  // flag.
  EXPECT_TRUE(switcher.knockbackPending);
  EXPECT_FALSE(switcher.switchPending);
  EXPECT_FALSE(switcher.isLeft);
}

TEST(SideSwitcherTest, PlacedWhileSwitchingItArrivesOnTheOtherSideAtOnce) {
  EnemyRig rig;
  SideSwitcher& switcher = makeSwitcher(rig, 3, {true, true});
  switcher.takeHit(HitKind::Strike, 1);  // already listed on the right
  switcher.placeAt(70);                  // a replay's position stamp
  EXPECT_FALSE(switcher.isLeft);
  EXPECT_FALSE(switcher.busy);
  // A slide still under way would carry it off 70 during these frames.
  rig.run(0.3);
  EXPECT_FALSE(switcher.isLeft);
  EXPECT_FLOAT_EQ(xOf(switcher), 70);
}

}  // namespace
}  // namespace dojo::combat
