/*
 * Checks a band of three props that moves along with the fighter. After build has laid it out,
 * keepFilled gets the fighter's x and shifts the band once for each period crossed, adding a prop
 * ahead and dropping the one furthest behind. Places and names are drawn from a seeded random
 * source, so the tests check ranges and shift counts and not exact layouts.
 */
#include "combat/PropBand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/helpers/Random.h"

namespace dojo::combat {
namespace {

std::vector<PropTemplate> templates(std::vector<std::string> names) {
  std::vector<PropTemplate> out;
  for (std::string& name : names) out.push_back({std::move(name), {}, false, {}, {}});
  return out;
}

// The gap of 900 to 1100 lies around the period of 1000 that most tests use. The used numbers are
// indexes into the template list given to build.
PropBandSettings settings(float period, std::vector<int> used) {
  PropBandSettings s;
  s.period = period;
  s.startX = {-10, 10};
  s.propY = {0, 5};
  s.propZ = {100, 200};
  s.gap = {900, 1100};
  s.templates = std::move(used);
  return s;
}

struct Walk {
  const char* name;
  std::vector<float> path;  // fighter x frame by frame
  // A shift to the right counts 1 and one to the left -1, so a walk out and back ends at 0.
  int shifts;               // net shifts after the walk
};

// GoogleTest finds this by its name and prints the walk's name when a case fails, instead of the
// raw bytes of the struct.
void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.name; }

class PropBandWalk : public testing::TestWithParam<Walk> {};

TEST_P(PropBandWalk, KeepsNetShiftsAtTheFightersPeriodsAndThreeProps) {
  const auto all = templates({"Tree", "Rock", "Lamp"});
  PropBand band(settings(1000, {0, 1, 2}));
  platform::Random random(7);
  band.build(all, random);
  for (float x : GetParam().path) band.keepFilled(x, all, random);
  EXPECT_EQ(band.shifts(), GetParam().shifts);
  EXPECT_EQ(band.props().size(), 3u);
}

// The end is included only when a step lands on it: 0 to 1050 by 7 ends at 1050, but 0 to 999 by 7
// ends at 994. The step has to be positive, or the loop never ends.
std::vector<float> steps(float from, float to, float step) {
  std::vector<float> out;
  const float dir = to > from ? 1.0f : -1.0f;
  for (float x = from; dir * (to - x) >= 0; x += dir * step) out.push_back(x);
  return out;
}

std::vector<float> joined(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The expected count is x / 1000 cut towards zero: 999 gives 0, 1000 gives 1, -950 gives 0 and
// -1050 gives -1. Slides of 148 stop at 95 × 148 = 14060, hence 14. NaN and infinity leave the
// count from 1500 as it was.
INSTANTIATE_TEST_SUITE_P(
    Period1000, PropBandWalk,
    testing::Values(Walk{"NoneUpTo999", steps(0, 999, 7), 0}, Walk{"RightAt1000", steps(0, 1000, 10), 1},
                    Walk{"RightAt1050", steps(0, 1050, 7), 1},
                    Walk{"BackLeftAt950", joined(steps(0, 1050, 7), {950}), 0},
                    Walk{"MirrorLeftAt1050", steps(0, -1050, 7), -1},
                    Walk{"MirrorBackAt950", joined(steps(0, -1050, 7), {-950}), 0},
                    Walk{"Jump850To1150", {850, 1150}, 1}, Walk{"Jump0To3500", {0, 3500}, 3},
                    Walk{"SlidesOf148CrossFourteenPeriods", steps(0, 14100, 148), 14},
                    Walk{"NotANumberIsIgnored", {1500, std::nanf(""), INFINITY}, 1}),
    [](const testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

TEST(PropBand, BuildsThreePropsAtTheStartAndOneGapEitherSide) {
  const auto all = templates({"Tree", "Rock"});
  PropBand band(settings(1000, {0, 1}));
  platform::Random random(3);
  band.build(all, random);
  ASSERT_EQ(band.props().size(), 3u);
  // Right after build the order is fixed: the start prop, then the one to its right, then the one
  // to its left.
  const float x0 = band.props()[0].placed.x;
  EXPECT_GE(x0, -10);
  EXPECT_LE(x0, 10);
  EXPECT_GE(band.props()[1].placed.x - x0, 900);
  EXPECT_LE(band.props()[1].placed.x - x0, 1100);
  EXPECT_GE(x0 - band.props()[2].placed.x, 900);
  EXPECT_LE(x0 - band.props()[2].placed.x, 1100);
  EXPECT_EQ(band.lastName(), band.props()[0].name);
}

TEST(PropBand, AShiftRightAddsBeyondTheRightmostWithAnotherNameAndDropsTheLeftmost) {
  const auto all = templates({"Tree", "Rock"});
  PropBand band(settings(1000, {0, 1}));
  platform::Random random(11);
  band.build(all, random);
  for (int round = 1; round <= 6; ++round) {
    const float right = band.maxX();
    std::string rightName;
    for (const Prop& p : band.props()) {
      if (p.placed.x == right) rightName = p.name;
    }
    const float left = band.minX();
    // The positions 1001, 2001 and so on cross one more period each round, so one prop is added
    // and one dropped per call.
    band.keepFilled(1000.0f * static_cast<float>(round) + 1, all, random);
    EXPECT_GE(band.maxX() - right, 900);
    EXPECT_GT(band.minX(), left);
    for (const Prop& p : band.props())
      if (p.placed.x == band.maxX()) {
        EXPECT_NE(p.name, rightName) << "round " << round;
      }
  }
}

// With a single template no other name can be drawn, so the rule against equal neighbours has to
// give way or the shift could not finish.
TEST(PropBand, OneTemplateStillShifts) {
  const auto all = templates({"Tree"});
  PropBand band(settings(1000, {0}));
  platform::Random random(5);
  band.build(all, random);
  band.keepFilled(5200, all, random);
  EXPECT_EQ(band.shifts(), 5);
  for (const Prop& p : band.props()) EXPECT_EQ(p.name, "Tree");
}

// One call has to make 2.5 million shifts and still end with three props. A float holds 2500000
// exactly, so the count can be compared exactly.
TEST(PropBand, AHugeJumpOnATinyPeriodEndsAtItsShifts) {
  const auto all = templates({"Tree", "Rock"});
  PropBand band(settings(1, {0, 1}));
  platform::Random random(5);
  band.build(all, random);
  band.keepFilled(2.5e6f, all, random);
  EXPECT_EQ(band.shifts(), 2500000);
  EXPECT_EQ(band.props().size(), 3u);
}

TEST(PropBand, AResetLaysOutAroundANewStartWithTheOuterPropsAGapAway) {
  const auto all = templates({"Tree", "Rock"});
  PropBand band(settings(1000, {0, 1}));
  platform::Random random(9);
  band.build(all, random);
  band.keepFilled(4300, all, random);
  band.reset(random);
  EXPECT_EQ(band.shifts(), 0);
  // The start is at most 10 and the gap at most 1100, so no prop may lie beyond 1110 on either
  // side; a prop kept from around 4300 would.
  EXPECT_LE(band.maxX(), 10 + 1100);
  EXPECT_GE(band.minX(), -10 - 1100);
  // Shifts are counted from 0 again after the reset, so 999 is still inside the first period.
  band.keepFilled(999, all, random);
  EXPECT_EQ(band.shifts(), 0);
}

}  // namespace
}  // namespace dojo::combat
