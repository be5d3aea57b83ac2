/*
 * Checks the experience needed for each rank and how a total is split into a rank, the progress
 * within it and the size of that rank.
 */
#include "session/Rank.h"

#include <gtest/gtest.h>

namespace dojo::session {
namespace {

TEST(Rank, ThresholdsGrowByThirtyTimesTheirIndex) {
  constexpr auto t = rankThresholds();
  // From index 2 on, each step is 30 times its index: 170 + 90 = 260.
  EXPECT_EQ(t[0], 50);
  EXPECT_EQ(t[1], 110);
  EXPECT_EQ(t[2], 170);
  EXPECT_EQ(t[3], 260);
  EXPECT_EQ(t[4], 380);
  EXPECT_EQ(t[5], 530);
  EXPECT_EQ(t[98], 145610);
}

TEST(Rank, RankOfExperience) {
  struct Case {
    int exp;
    RankProgress expected;
  };
  // Reaching a threshold already counts as the next rank, and from the last one on the result is
  // all zeros.
  const Case cases[] = {
      {0, {1, 0, 50}},     {49, {1, 49, 50}},       {50, {2, 0, 60}},
      {109, {2, 59, 60}},  {110, {3, 0, 60}},       {170, {4, 0, 90}},
      {259, {4, 89, 90}},  {260, {5, 0, 120}},      {145609, {99, 2939, 2940}},
      {145610, {0, 0, 0}}, {2000000000, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RankProgress got = rankOf(c.exp);
    EXPECT_EQ(got, c.expected) << c.exp << " gave rank " << got.rank << " " << got.expInRank << "/"
                               << got.expForRank;
  }
}

}  // namespace
}  // namespace dojo::session
