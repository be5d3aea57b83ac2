/*
 * Checks the random generator: equal seeds give equal draws, separate instances do not disturb
 * each other, and ranges keep to their ends. The seeds are fixed, so the statistical checks give
 * the same result on every run.
 */
#include "platform/helpers/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace dojo::platform {
namespace {

TEST(Random, SameSeedSameDrawsAndInstancesAreIndependent) {
  Random a(42);
  Random b(42);
  Random other(43);
  std::vector<std::uint64_t> first;
  for (int i = 0; i < 100; ++i) first.push_back(a.nextBits());
  int same = 0;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(b.nextBits(), first[i]);
    same += other.nextBits() == first[i];
  }
  EXPECT_EQ(same, 0);
  a.seed(42);
  EXPECT_EQ(a.nextBits(), first[0]);
  // Drawing from the shared generator does not move an independent one.
  Random c(42);
  Random::seedShared(7);
  (void)Random::shared().nextBits();
  EXPECT_EQ(c.nextBits(), first[0]);
}

TEST(Random, IntegerRangesHonourTheirEnds) {
  Random random(1);
  struct Case {
    int a, b;
    bool inclusive;
    int lowest, highest;
  };
  const Case cases[] = {
      {0, 4, true, 0, 4},   // a uniform draw of 0 to 4
      {0, 4, false, 0, 3},  // an index in [0, count)
      {-22, -20, true, -22, -20}, {5, 5, true, 5, 5},
      {5, 5, false, 5, 5},  // empty range: the lower end
      {7, 3, true, 7, 7},         {INT32_MIN, INT32_MAX, true, INT32_MIN, INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b << (c.inclusive ? " inclusive" : " exclusive"));
    // The span is computed in 64 bits because the full int range has 4294967296 values, which an
    // int cannot hold.
    const std::int64_t span = std::int64_t{c.highest} - c.lowest + 1;
    // Only narrow ranges are counted value by value: 0 to 4 gives 20000 / 5 = 4000 expected draws
    // each, give or take 400. Wide ranges are checked against their ends alone.
    const bool small = span <= 10;
    const int draws = small ? 20000 : 200;
    std::vector<int> counts(small ? span : 0, 0);
    for (int i = 0; i < draws; ++i) {
      const int v = c.inclusive ? random.rangeInclusive(c.a, c.b) : random.rangeExclusive(c.a, c.b);
      ASSERT_GE(v, c.lowest);
      ASSERT_LE(v, c.highest);
      if (!counts.empty()) ++counts[v - c.lowest];
    }
    for (int n : counts)
      EXPECT_NEAR(n, draws / static_cast<double>(span), draws / static_cast<double>(span) * 0.1);
  }
}

TEST(Random, FloatRangeStaysBelowTheUpperEnd) {
  Random random(2);
  // The two start at the opposite ends, so the first draw replaces both.
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = 0; i < 100000; ++i) {
    const float pitch = random.range(0.95f, 1.0f);
    ASSERT_GE(pitch, 0.95f);
    ASSERT_LT(pitch, 1.0f);
    lowest = std::min(lowest, pitch);
    highest = std::max(highest, pitch);
  }
  // Both ends must be approached to within 0.0005, one hundredth of the range's width.
  EXPECT_LT(lowest, 0.9505f);
  EXPECT_GT(highest, 0.9995f);
  // Where b is the next float after a, rounding would give b half of the time.
  const float a = 1.0e8f;
  // Floats near 1.0e8 are 8 apart, so b is 100000008 and no float lies between the two; the only
  // result below b is a itself.
  const float b = std::nextafter(a, 2.0e8f);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(random.range(a, b), a);
  EXPECT_EQ(random.range(3.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace dojo::platform
