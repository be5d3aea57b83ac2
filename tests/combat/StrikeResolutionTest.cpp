#include "combat/StrikeResolution.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "combat/BonusCrate.h"
#include "combat/GuardedEnemy.h"
#include "support/EnemyRig.h"

namespace dojo::combat {
namespace {

enum class Foe { Grunt, ChargeProof, Crate };

struct Placed {
  Foe kind = Foe::Grunt;
  float offset = 0;  // from the fighter; the rig's reach is 100 on either side
  int health = 1;
};

constexpr int gruntScore = 10;
constexpr int multiplier = 2;
constexpr float strikeOffset = -10;

Enemy& place(EnemyRig& rig, const Placed& placed, bool isLeft) {
  // Named for the rig's pool, which struck-down enemies go back to.
  Enemy* enemy = nullptr;
  switch (placed.kind) {
    case Foe::Grunt:
      enemy = &rig.make("Grunt(Clone)", isLeft, placed.offset, placed.health);
      break;
    case Foe::ChargeProof:
      enemy = &rig.make<ChargeProofEnemy>("Grunt(Clone)", isLeft, placed.offset, placed.health);
      break;
    case Foe::Crate:
      enemy = &rig.make<BonusCrate>("Grunt(Clone)", isLeft, placed.offset, placed.health, BonusCrateConfig{});
      break;
  }
  if (placed.kind != Foe::Crate) enemy->scoreValue = gruntScore;  // a crate scores nothing
  (isLeft ? rig.spawner->leftEnemies : rig.spawner->rightEnemies).push_back(enemy);
  return *enemy;
}

struct StrikeCase {
  const char* what;
  int power;  // 1: the plain strike; 2 … 6: charged
  WeaponKind weapon;
  bool warmUp;
  std::vector<Placed> struck;   // the struck (left) side, front first
  std::optional<Placed> other;  // the front of the right side
  // What comes of it.
  bool nothingInReach;
  float slide;
  std::vector<int> points;  // of each kill, in order
  int standing;             // still listed on the struck side
  bool parried;             // the field slows for an enemy beside the target
  bool counter;             // the other side's front lunges at the fighter
};

TEST(StrikeResolution, WhatAStrikeHitsScoresAndProvokes) {
  const Placed grunt{Foe::Grunt, -40, 1};
  const Placed crate{Foe::Crate, -40, 3};
  const Placed proof{Foe::ChargeProof, -40, 1};
  const Placed far{Foe::Grunt, -150, 1};
  const Placed facing{Foe::Grunt, 60, 1};      // the other side's front, in reach
  const Placed farFacing{Foe::Grunt, 150, 1};  // and out of it
  const WeaponKind none = WeaponKind::None;
  const WeaponKind scythe = WeaponKind::Scythe;
  const std::vector<Placed> twoInReach{grunt, {Foe::Grunt, -70, 1}};
  const std::vector<Placed> threeInLine{grunt, {Foe::Grunt, -60, 1}, {Foe::Grunt, -80, 3}};
  const std::vector<Placed> proofSecond{grunt, {Foe::ChargeProof, -60, 1}, {Foe::Grunt, -80, 1}};
  const std::vector<Placed> cratesFirst{crate, {Foe::Crate, -50, 3}, {Foe::Grunt, -60, 5}};
  const std::vector<Placed> secondOutOfReach{grunt, {Foe::Grunt, -120, 1}};
  const std::vector<Placed> crateBehind{{Foe::Grunt, -40, 4}, {Foe::Crate, -50, 3}};
  // Power 4 scores 1.5, 5 twice and 6 three times multiplier × score; a charged strike spends
  // the health of each enemy it kills.
  // clang-format off
  const StrikeCase cases[] = {
      // what                                           power weapon warm-up  struck side  other side
      //     nothing in reach, slide, points, standing, parried, counter
      {"plain: the front in reach falls",               1, none,   false, {grunt}, {},
           false, 30, {20}, 0, false, false},
      {"plain: the front out of reach",                 1, none,   false, {far}, {},
           true, 0, {}, 1, false, false},
      {"plain: a survivor stays listed",                1, none,   false, {{Foe::Grunt, -40, 3}}, {},
           false, 30, {}, 1, false, false},
      {"plain: the scythe kills through health",        1, scythe, false, {{Foe::Grunt, -40, 5}}, {},
           false, 30, {20}, 0, false, false},
      {"plain: a second enemy in reach behind",         1, none,   false, twoInReach, {},
           false, 30, {20}, 1, true, false},
      {"plain: the other side's front in reach",        1, none,   false, {grunt}, facing,
           false, 30, {20}, 0, true, false},
      {"plain: an empty side, the other counters",      1, none,   false, {}, facing,
           true, 0, {}, 0, false, true},
      {"plain: an empty side, the other out of reach",  1, none,   false, {}, farFacing,
           true, 0, {}, 0, false, false},
      {"plain: a crate breaks for no points",           1, none,   false, {crate}, {},
           false, 30, {0}, 0, false, false},
      {"plain, warm-up: counted, nothing hit",          1, none,   true,  {grunt}, facing,
           false, 0, {}, 1, false, false},
      {"charged: pierces as far as its power lasts",    4, none,   false, threeInLine, {},
           false, 30, {30, 30}, 1, false, false},
      {"charged: spent on a kill, a crate behind stays", 4, none,   false, crateBehind, {},
           false, 30, {30}, 1, false, false},
      {"charged: stops at a charge-proof enemy",        6, none,   false, proofSecond, {},
           false, 30, {60}, 2, false, false},
      {"charged: a charge-proof front takes nothing",   6, none,   false, {proof}, {},
           false, 30, {}, 1, false, false},
      {"charged: crates break at no cost",              5, none,   false, cratesFirst, {},
           false, 30, {0, 0, 40}, 0, false, false},
      {"charged: stops at the end of the reach",        6, none,   false, secondOutOfReach, {},
           false, 30, {60}, 1, false, false},
      {"charged: the front out of reach, counter",      3, none,   false, {far}, facing,
           true, 0, {}, 1, false, true},
      {"charged: an empty side, the other counters",    3, none,   false, {}, facing,
           true, 0, {}, 0, false, true},
      {"charged, warm-up: counted, nothing hit",        3, none,   true,  {grunt}, facing,
           false, 0, {}, 1, false, false},
  };
  // clang-format on
  for (const StrikeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyRig rig;
    rig.spawner->pools["Grunt"];
    rig.spawner->parrySlowFactor = 0.5f;
    for (const Placed& placed : c.struck) place(rig, placed, true);
    Enemy* other = c.other ? &place(rig, *c.other, false) : nullptr;
    std::vector<int> points;
    const StrikeContext context{.range = rig.range,
                                .weapon = c.weapon,
                                .strikeOffset = strikeOffset,
                                .multiplierLevel = multiplier,
                                .warmUp = c.warmUp,
                                .score = [&](int scored) { points.push_back(scored); }};

    const StrikeResult result = c.power == 1 ? strike(context, *rig.spawner, true)
                                             : chargedStrike(context, *rig.spawner, true, c.power);

    EXPECT_EQ(result.nothingInReach, c.nothingInReach);
    EXPECT_FLOAT_EQ(result.slideDistance, c.slide);
    EXPECT_EQ(result.warmUpHit, c.warmUp);
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(rig.spawner->leftEnemies.size(), static_cast<std::size_t>(c.standing));
    EXPECT_EQ(rig.spawner->pools["Grunt"].size(), c.points.size());  // what fell went back to its pool
    EXPECT_FLOAT_EQ(rig.spawner->enemySpeedFactor, c.parried ? 0.5f : 1.0f);
    rig.run(testFrame);  // a lunge starts with the next frame
    if (other != nullptr) {
      EXPECT_EQ(other->busy, c.counter);
    }
  }
}

TEST(StrikeResolution, EachKillIsScoredBeforeTheNextEnemyIsStruck) {
  // The fighter counts a kill for the weapon it holds as it is scored, and a kill's bonus can
  // hand it another weapon before the next enemy falls.
  EnemyRig rig;
  rig.spawner->pools["Grunt"];
  std::vector<Enemy*> line;
  for (float offset : {-40.0f, -60.0f, -80.0f}) line.push_back(&place(rig, {Foe::Grunt, offset, 1}, true));
  std::vector<int> killedWhenScored;
  const StrikeContext context{.range = rig.range, .score = [&](int) {
                                int killed = 0;
                                for (const Enemy* enemy : line) killed += enemy->killed ? 1 : 0;
                                killedWhenScored.push_back(killed);
                              }};

  chargedStrike(context, *rig.spawner, true, 6);

  EXPECT_EQ(killedWhenScored, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace dojo::combat
