/*
 * Pins the complete rule set that rulesOf returns for each of the four difficulties. Every field
 * is compared separately, so a failure names both the difficulty and the rule that moved.
 */
#include "session/DifficultyRules.h"

#include <gtest/gtest.h>

#include "platform/helpers/EnumNames.h"

namespace dojo::session {
namespace {

TEST(DifficultyRules, EachDifficultyItsRules) {
  struct Case {
    Difficulty difficulty;
    DifficultyRules rules;
  };
  // Read downwards, each step changes only a few rules. Normal adds health costs and rewards to
  // Practice; Hard gives up the lenient gate, switches to the hard enemy set and raises both
  // factors; Expert also halves health, drops the health bonus and raises the factors again.
  const Case cases[] = {
      {Difficulty::Practice,
       {.lenientGate = true,
        .costsHealth = false,
        .halvesHealth = false,
        .dropsHealthBonus = false,
        .hardEnemySet = false,
        .earnsRewards = false,
        .scoreFactor = 1.0f,
        .experienceFactor = 1.0f}},
      {Difficulty::Normal,
       {.lenientGate = true,
        .costsHealth = true,
        .halvesHealth = false,
        .dropsHealthBonus = false,
        .hardEnemySet = false,
        .earnsRewards = true,
        .scoreFactor = 1.0f,
        .experienceFactor = 1.0f}},
      {Difficulty::Hard,
       {.lenientGate = false,
        .costsHealth = true,
        .halvesHealth = false,
        .dropsHealthBonus = false,
        .hardEnemySet = true,
        .earnsRewards = true,
        .scoreFactor = 1.5f,
        .experienceFactor = 1.2f}},
      {Difficulty::Expert,
       {.lenientGate = false,
        .costsHealth = true,
        .halvesHealth = true,
        .dropsHealthBonus = true,
        .hardEnemySet = true,
        .earnsRewards = true,
        .scoreFactor = 2.0f,
        .experienceFactor = 1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::enumName(c.difficulty));
    // A field added to DifficultyRules goes untested until it gets its own comparison below.
    const DifficultyRules rules = rulesOf(c.difficulty);
    EXPECT_EQ(rules.lenientGate, c.rules.lenientGate);
    EXPECT_EQ(rules.costsHealth, c.rules.costsHealth);
    EXPECT_EQ(rules.halvesHealth, c.rules.halvesHealth);
    EXPECT_EQ(rules.dropsHealthBonus, c.rules.dropsHealthBonus);
    EXPECT_EQ(rules.hardEnemySet, c.rules.hardEnemySet);
    EXPECT_EQ(rules.earnsRewards, c.rules.earnsRewards);
    // Exact: the score and experience products are taken in single precision with these.
    EXPECT_EQ(rules.scoreFactor, c.rules.scoreFactor);
    EXPECT_EQ(rules.experienceFactor, c.rules.experienceFactor);
  }
}

}  // namespace
}  // namespace dojo::session
