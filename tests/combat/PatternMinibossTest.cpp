/*
 * Checks a miniboss that answers hits by following a pattern of knockbacks, guards and side
 * changes. The pattern is drawn when the miniboss is set up, shown to the player as a four-step
 * preview, and recorded by the spawner so that a replay can apply it again. Some tests make the
 * miniboss directly and hand it a fixed pattern; others go through a spawner pool, where the
 * health limit, the recording and the replay take place. The shared random generator is seeded
 * wherever a drawn pattern matters.
 */
#include "combat/PatternMiniboss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Template.h"
#include "platform/xml/Xml.h"
#include "session/SpawnEntry.h"
#include "support/EnemyRig.h"

namespace dojo::combat {
namespace {

using P = PatternStep;

PatternMinibossConfig minibossValues() {
  PatternMinibossConfig values;
  values.baseSpeed = 20;
  values.speedAfterSwitch = 35;
  values.boostFactor = 2;
  values.guardKnockback = 50;
  values.switchMargin = 30;
  return values;
}

// A "Miniboss" pool of one pattern miniboss of that health; the spawner has run its scene start.
void addMinibossPool(EnemyRig& rig, int health) {
  EnemyKindConfig kind;
  kind.maxHealth = health;
  rig.spawner->poolSpecs = {{"Miniboss",
                             platform::Template::withData("Miniboss", std::pair{kind, minibossValues()},
                                                          [](platform::Object& clone, const auto& data) {
                                                            // The clone gets its component from the data stored
                                                            // in the template, so each pooled miniboss starts
                                                            // with the same health and values.
                                                            clone.addComponent<PatternMiniboss>(data.first,
                                                                                                data.second);
                                                          }),
                             1}};
  // Enabling alone is not enough: the frame that follows runs the scene start, which fills the
  // pool from the specs set above.
  rig.spawner->setEnabled(true);
  rig.engine.runFrame(testFrame);
}

PatternMiniboss* spawnMiniboss(EnemyRig& rig) {
  session::SpawnEntry entry;
  // The last part of the path names the pool to draw from.
  entry.path = "Enemies/Miniboss";
  entry.isLeft = true;
  rig.spawner->spawnGroup({entry});
  // An empty list means the spawner refused the miniboss. The returned pointer stays owned by the
  // rig's engine, so it must not outlive the rig.
  if (rig.spawner->leftEnemies.empty()) return nullptr;
  return dynamic_cast<PatternMiniboss*>(rig.spawner->leftEnemies.front());
}

TEST(PatternMinibossTest, EachHitIsAnsweredByTheNextStepOfThePattern) {
  EnemyRig rig;
  rig.fighter.carried = WeaponKind::Katana;
  auto& boss = rig.make<PatternMiniboss>("Miniboss(Clone)", true, -80, 5, minibossValues());
  boss.animator.emplace();
  rig.spawner->leftEnemies.push_back(&boss);
  rig.spawner->spawningStopped = true;  // as while a miniboss fights
  // The preview starts at the second step, because the first is always a knockback and is not
  // shown.
  boss.applyPatternRecord({{P::Knockback, P::Guarded, P::Knockback, P::SwitchSide, P::Knockback}});
  EXPECT_EQ(rig.preview(), "GKSK");

  struct Hit {
    HitKind kind;
    int damage;
    int health;
    bool guarded;
    bool isLeft;
    float x;  // 0.3 s later, struck at 80 from the fighter
    float walkSpeed;
    const char* preview;
  };
  // The preview loses its first letter when the guard breaks and again at the side change, one
  // step each time, although the charged strike takes 2 health. The strike of 10 only lowers
  // health from 2 to 1.
  const Hit hits[] = {
      {HitKind::Strike, 1, 4, true, true, -230, 20, "GKSK"},          // guard up: thrown 100 + 50
      {HitKind::Strike, 1, 4, true, true, -80, 20, "GKSK"},           // ignored while guarded
      {HitKind::ChargedStrike, 2, 2, false, true, -330, 20, "KSK_"},  // guard down: thrown 100 + 150
      {HitKind::Strike, 10, 1, false, false, 50, 35, "SK__"},         // a scythe counts 1; slides 100 + 30
  };
  for (const Hit& hit : hits) {
    SCOPED_TRACE(testing::Message() << "hit to health " << hit.health << " guarded " << hit.guarded);
    // Each hit starts from the same place, so the expected x shows that hit's movement alone: -80
    // - 150 = -230, and -80 + 130 = 50 for the side change.
    boss.placeAt(-80);
    EXPECT_FALSE(boss.takeHit(hit.kind, hit.damage));
    rig.run(0.3);
    EXPECT_EQ(boss.health, hit.health);
    EXPECT_EQ(boss.guarded, hit.guarded);
    EXPECT_EQ(boss.isLeft, hit.isLeft);
    EXPECT_NEAR(xOf(boss), hit.x, 1e-3);
    EXPECT_FLOAT_EQ(boss.walkSpeed, hit.walkSpeed);
    EXPECT_EQ(rig.preview(), hit.preview);
    EXPECT_FALSE(boss.busy);
  }
  // The side change moved it to the front of the right list.
  EXPECT_TRUE(rig.spawner->leftEnemies.empty());
  ASSERT_EQ(rig.spawner->rightEnemies.size(), 1u);
  EXPECT_EQ(rig.spawner->rightEnemies.front(), &boss);
  EXPECT_FLOAT_EQ(boss.healthBar.width, 80);  // fixed, whatever the health

  // The last point of health goes, and the kill also hides the panel and lets the spawner go on.
  EXPECT_TRUE(boss.takeHit(HitKind::Strike, 1));
  EXPECT_TRUE(boss.killed);
  EXPECT_FALSE(rig.panelShown);
  EXPECT_FALSE(rig.spawner->spawningStopped);
  EXPECT_EQ(rig.director->kills, 1);
  rig.run(1.5);  // dies 1.5 s after the fighter's 0.1 s slide
  EXPECT_TRUE(boss.object().activeSelf());
  rig.run(0.2);
  EXPECT_FALSE(boss.object().activeSelf());
  // Always a hand death, though the fighter carries the katana.
  EXPECT_GE(boss.currentAnimation, static_cast<int>(EnemyAnimation::DeathBottom));
  EXPECT_LE(boss.currentAnimation, static_cast<int>(EnemyAnimation::DeathUppercut));
}

TEST(PatternMinibossTest, ANewMinibossDrawsOneStepPerHealthAfterAFirstKnockback) {
  // A fixed seed keeps the drawn patterns, and so the counts below, the same on each run.
  platform::Random::seedShared(11);
  // With 3 health the pattern is shorter than the preview, which tests its empty end; with 60
  // there are enough draws to expect each kind of step several times.
  for (const int health : {3, 60}) {
    EnemyRig rig;
    auto& boss = rig.make<PatternMiniboss>("Miniboss(Clone)", true, -300, health, minibossValues());
    SCOPED_TRACE(testing::Message() << "health " << health);
    ASSERT_EQ(boss.pattern.size(), static_cast<std::size_t>(health));
    EXPECT_EQ(boss.pattern[0], P::Knockback);
    if (health > 10) {
      for (const P step : {P::Knockback, P::SwitchSide, P::Guarded})
        EXPECT_GE(std::ranges::count(boss.pattern.begin() + 1, boss.pattern.end(), step), 5);
    }
    EXPECT_EQ(std::ranges::count(boss.pattern, P::Blank), 0);
    EXPECT_FLOAT_EQ(boss.walkSpeed, 20);
    EXPECT_EQ(boss.patternIndex, 1);
    // Past the pattern's end the preview is transparent.
    std::string expected;
    for (int i = 1; i <= 4; ++i) {
      // The letters are indexed by the step's numeric value, so their order must match the
      // enumeration: knockback, side change, guard.
      const char* names = "KSG";
      expected += i < health ? names[static_cast<int>(boss.pattern[static_cast<std::size_t>(i)])] : '_';
    }
    EXPECT_EQ(rig.preview(), expected);
  }
}

TEST(PatternMinibossTest, TheSpawnerSetsUpNoMinibossBelowHealthFiveAndRecordsThePatternOfOthers) {
  for (const int health : {4, 5}) {
    EnemyRig rig;
    addMinibossPool(rig, health);
    platform::log::startCapture();
    const PatternMiniboss* boss = spawnMiniboss(rig);
    const bool refused = health < 5;
    SCOPED_TRACE(testing::Message() << "health " << health);
    EXPECT_EQ(platform::log::capturedContains(
                  "A pattern miniboss needs a health of at least 5: Miniboss(Clone) has 4"),
              refused);
    platform::log::stopCapture();
    EXPECT_EQ(boss == nullptr, refused);
    // A refused miniboss is back in its pool of one, while an accepted one has been taken out of
    // it.
    EXPECT_EQ(rig.spawner->pools["Miniboss"].size(), refused ? 1u : 0u);
    ASSERT_EQ(rig.spawner->recordedPatterns.size(), refused ? 0u : 1u);
    if (refused) continue;
    EXPECT_EQ(rig.spawner->recordedPatterns[0].steps, boss->pattern);
    EXPECT_TRUE(rig.panelShown);
    EXPECT_TRUE(rig.spawner->spawningStopped);  // it fights alone
  }
}

TEST(PatternMinibossTest, AReplayedMinibossReactsWithTheRecordedPattern) {
  // These outlive the first rig, which is destroyed at the end of the block, so that nothing but
  // the recording reaches the replay.
  RecordedPattern recorded;
  std::string previewed;
  {
    platform::Random::seedShared(5);
    EnemyRig rig;
    addMinibossPool(rig, 8);
    ASSERT_NE(spawnMiniboss(rig), nullptr);
    recorded = rig.spawner->recordedPatterns.at(0);
    previewed = rig.preview();
  }
  // Through the replay file's text form.
  auto parsed = platform::fromXml<RecordedPattern>(platform::toXml(recorded));
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(*parsed, recorded);

  platform::Random::seedShared(6);  // its own draw would differ
  EnemyRig rig;
  rig.director->setup.isReplay = true;
  // The recording must be in place before the spawn, since the miniboss takes its pattern while it
  // is being spawned.
  rig.spawner->recordedPatterns = {*parsed};
  addMinibossPool(rig, 8);
  const PatternMiniboss* boss = spawnMiniboss(rig);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->pattern, recorded.steps);
  EXPECT_EQ(rig.preview(), previewed);
  EXPECT_EQ(rig.spawner->replayPatternIndex, 1);
  EXPECT_EQ(rig.spawner->recordedPatterns.size(), 1u);  // nothing recorded while replaying
}

TEST(PatternMinibossTest, AShortRecordedPatternIsLoggedAndItsMissingStepsAreKnockbacks) {
  EnemyRig rig;
  auto& boss = rig.make<PatternMiniboss>("Miniboss(Clone)", true, -80, 5, minibossValues());
  platform::log::startCapture();
  boss.applyPatternRecord({{P::Knockback, P::Guarded}});
  EXPECT_TRUE(platform::log::capturedContains("A recorded miniboss pattern has 2 steps for a health of 5"));
  platform::log::stopCapture();
  EXPECT_EQ(rig.preview(), "G___");
  // The strike raises the guard at 4 health and the charged strike breaks it at 3. The pattern has
  // no step left by then, yet a knockback is pending.
  boss.takeHit(HitKind::Strike, 1);
  boss.takeHit(HitKind::ChargedStrike, 1);  // breaks the guard
  EXPECT_EQ(boss.health, 3);
  EXPECT_FALSE(boss.guarded);
  EXPECT_TRUE(boss.knockbackPending);
}

TEST(PatternMinibossTest, AfterStrikingTheFighterItSpringsBackFurtherThanOthers) {
  for (const bool isLeft : {true, false}) {
    EnemyRig rig;
    auto& boss = rig.make<PatternMiniboss>("Miniboss(Clone)", isLeft, isLeft ? -20 : 20, 5, minibossValues());
    rig.run(testFrame);
    EXPECT_EQ(rig.fighter.hits, (std::vector<FakeFighter::Hit>{{isLeft, 1}}));
    // It slides 300 where an ordinary enemy slides 100, in the same 0.25 s.
    EXPECT_FLOAT_EQ(boss.slideDistance, isLeft ? -300 : 300);
    EXPECT_FLOAT_EQ(boss.slideDuration, 0.25f);
  }
}

TEST(PatternMinibossTest, ASpeedBoostMultipliesOnceAndIsLogged) {
  EnemyRig rig;
  auto& boss = rig.make<PatternMiniboss>("Miniboss(Clone)", true, -300, 5, minibossValues());
  platform::log::startCapture();
  boss.setSpeedBoost(true);
  // Repeating the call must not multiply again: the speed stays at 20 * 2 = 40 instead of reaching
  // 80, and switching the boost off returns it to exactly 20.
  boss.setSpeedBoost(true);
  EXPECT_FLOAT_EQ(boss.walkSpeed, 40);
  EXPECT_TRUE(platform::log::capturedContains("Speed boost. Speed=40"));
  boss.setSpeedBoost(false);
  EXPECT_FLOAT_EQ(boss.walkSpeed, 20);
  platform::log::stopCapture();
}

}  // namespace
}  // namespace dojo::combat
