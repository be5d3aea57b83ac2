/*
 * Checks an enemy that strikes the fighter once for 2, leaves the spawner's lists at once and
 * disappears a little later. It also carries an id that is renewed by each setup, so that
 * something thrown in an earlier life is not matched to the current one.
 */
#include "combat/HitAndRunEnemy.h"

#include <gtest/gtest.h>

#include "platform/helpers/Guid.h"
#include "support/EnemyRig.h"

namespace dojo::combat {
namespace {

TEST(HitAndRunEnemyTest, ItStrikesOnceForTwoAndLeavesTheFight) {
  for (const bool byLunge : {false, true}) {
    SCOPED_TRACE(byLunge ? "counter-attack lunge" : "walked in");
    EnemyRig rig;
    // Indexing the map creates an empty pool under the kind's name, which is where the raider is
    // counted after its strike.
    rig.spawner->pools["Raider"];
    // At -80 the raider is too far away to strike by itself, so the counter-attack has to carry it
    // in; at -20 it is already close enough.
    auto& raider = rig.make<HitAndRunEnemy>("Raider(Clone)", true, byLunge ? -80 : -20, 3);
    Enemy& opposite = rig.makeEnemy(false, 60);
    rig.spawner->leftEnemies = {&raider};
    rig.spawner->rightEnemies = {&opposite};
    EXPECT_TRUE(platform::isGuidText(raider.runId));
    if (byLunge) raider.counterAttack();
    rig.run(0.1);

    EXPECT_EQ(rig.fighter.hits, (std::vector<FakeFighter::Hit>{{true, 2}}));
    EXPECT_TRUE(rig.spawner->leftEnemies.empty());
    // It is back in its pool while its object is still active; it vanishes between 1.4 and 1.6 s
    // into the run.
    EXPECT_EQ(rig.spawner->pools["Raider"].size(), 1u);
    EXPECT_FALSE(raider.kindIcon.shown);
    EXPECT_TRUE(opposite.sliding);                             // pushed out of the right reach
    EXPECT_FALSE(raider.sliding && raider.slideDistance < 0);  // no bounce back

    // Still at the fighter, but it never strikes again, not even once a lunge has recovered.
    rig.run(1.3);
    EXPECT_TRUE(raider.object().activeSelf());
    EXPECT_EQ(rig.fighter.hits.size(), 1u);
    rig.run(0.2);
    EXPECT_FALSE(raider.object().activeSelf());
  }
}

TEST(HitAndRunEnemyTest, EachLifeHasItsOwnRunId) {
  EnemyRig rig;
  auto& raider = rig.make<HitAndRunEnemy>("Raider(Clone)", true, -300, 3);
  // This must be a copy, because setup overwrites the id in place.
  const std::string first = raider.runId;
  raider.setup(true, 0, 0, EnemyBonus::NoBonus, 0, EnemyToughness::Plain);
  EXPECT_NE(raider.runId, first);
  EXPECT_TRUE(raider.isThrowerWithId(raider.runId));
  EXPECT_FALSE(raider.isThrowerWithId(first));
  EXPECT_FALSE(rig.makeEnemy(true, -300).isThrowerWithId(raider.runId));
}

}  // namespace
}  // namespace dojo::combat
