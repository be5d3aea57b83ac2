/*
 * Pins the score arithmetic with worked tables: rounding up, the per-minute score of custom
 * tracks, the length factor and the tempo bands that name custom leaderboards. The rules build on
 * one another, as customScore combines the rate, the length factor and the difficulty factor,
 * rounding up on the way. Changing when a product is rounded, or its precision, therefore shifts
 * results by a point.
 */
#include "session/ScoreRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace dojo::session {
namespace {

TEST(ScoreRules, ProductsAreSinglePrecisionRoundedUp) {
  struct Case {
    float factor;
    int value;
    int expected;
  };
  // 1.2f × 720 lies just above 864 in single precision (doubles give exactly 864).
  for (const Case& c : {Case{1.2f, 720, 865}, Case{1.5f, 667, 1001}, Case{0.2f, 25, 5}, Case{1.5f, 5, 8},
                        Case{2.0f, 0, 0}, Case{1.8f, 1, 2}}) {
    EXPECT_EQ(roundUpProduct(c.factor, c.value), c.expected) << c.factor << " x " << c.value;
  }
  // Converting NaN or an out-of-range float to int is undefined in C++, so these inputs need fixed
  // results: 0 for NaN and the nearest int limit for ±3.0e9.
  EXPECT_EQ(roundUp(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(roundUp(3.0e9f), std::numeric_limits<int>::max());
  EXPECT_EQ(roundUp(-3.0e9f), std::numeric_limits<int>::min());
  EXPECT_EQ(roundUpProduct(2.0f, std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

TEST(ScoreRules, CustomScorePerMinute) {
  struct Case {
    int score;
    float songTime;
    Difficulty difficulty;
    int expected;
  };
  const Case cases[] = {
      {1000, 90, Difficulty::Hard, 1001},    // p = ceil(666.67) = 667, q = ceil(1000.5)
      {1800, 150, Difficulty::Normal, 865},  // p = 720, g = 1.2
      {1000, 90, Difficulty::Expert, 1334},
      {3000, 301, Difficulty::Normal, 1079},  // p = ceil(598.0066) = 599, ceil(1.8 × 599 = 1078.2)
      {5000, 60, Difficulty::Expert, 0},      // 60 s or less scores nothing
      {5000, 0, Difficulty::Normal, 0},
      {0, 200, Difficulty::Hard, 0},
  };
  // The rate is rounded up before the factors apply: on Expert, 1000 points in 90 s give 667, then
  // 667 × 2 = 1334.
  for (const Case& c : cases) {
    EXPECT_EQ(customScore(c.score, c.songTime, c.difficulty), c.expected)
        << c.score << " in " << c.songTime << " s";
  }
  EXPECT_EQ(finalScore(1001, Difficulty::Hard), 1502);
  EXPECT_EQ(finalScore(1001, Difficulty::Practice), 1001);
}

TEST(ScoreRules, LengthFactorStepsAboveEachMark) {
  const std::pair<float, float> cases[] = {{60, 0},     {60.01f, 1}, {120, 1},    {120.5f, 1.2f},
                                           {240, 1.4f}, {241, 1.6f}, {300, 1.6f}, {300.01f, 1.8f}};
  // A mark itself still belongs to the lower step: 120 s gives 1, and 120.5 s gives 1.2.
  for (const auto& [t, g] : cases) EXPECT_EQ(lengthFactor(t), g) << t;
}

TEST(ScoreRules, TempoBandNames) {
  const std::pair<float, std::string> cases[] = {
      {60, "100-bpm"},     {100, "100-bpm"},        {100.5f, "101-110bpm"}, {128, "121-130bpm"},
      {130, "121-130bpm"}, {130.01f, "131-140bpm"}, {175, "171-1800bpm"},   {190, "181-190bpm"},
      {200, "191-200bpm"}, {200.5f, "201+bpm"},
  };
  // Fractions above a mark fall in the next band, so 130.01 is already in 131-140.
  for (const auto& [bpm, band] : cases) EXPECT_EQ(tempoBand(bpm), band) << bpm;
  EXPECT_EQ(customLeaderboardName(128), "CustomLeaderboard_121-130bpm");
}

}  // namespace
}  // namespace dojo::session
