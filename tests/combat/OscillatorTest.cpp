/*
 * Checks two kinds of oscillator that move, scale, turn, fade or color a prop around its resting
 * pose, one driven by a beat pulse and the other by the sine of a clock. Both read the rest from
 * the pose they are given and then write their result into that same pose. The beat oscillator
 * needs a first update to record the rest, so these tests give it one of 0.06 s before checking
 * any movement. Parameterized tables cover the modes, and separate tests cover step turns, colors,
 * the long pulse, restarts and the delayed start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "combat/BeatOscillator.h"
#include "combat/TimeOscillator.h"
#include "platform/helpers/Random.h"

namespace dojo::combat {
namespace {

// The axes differ from one another, so reading or moving the wrong one changes the number. The
// alpha of 200 shows that a fade scales the resting alpha and not full opacity.
PropPose restPose(bool canvasGroup = false) {
  PropPose pose;
  pose.position = {10, 20, 30};
  pose.scale = {1, 2, 3};
  pose.euler = {0, 0, 0};
  pose.color = {255, 255, 255, 200};
  pose.canvasGroup = canvasGroup;
  return pose;
}

using Read = std::function<float(const PropPose&)>;
const Read posX = [](const PropPose& p) { return p.position.x; };
const Read posY = [](const PropPose& p) { return p.position.y; };
const Read scaleX = [](const PropPose& p) { return p.scale.x; };
const Read scaleY = [](const PropPose& p) { return p.scale.y; };
const Read scaleZ = [](const PropPose& p) { return p.scale.z; };
const Read spriteAlpha = [](const PropPose& p) { return static_cast<float>(p.color.a); };
const Read groupAlpha = [](const PropPose& p) { return p.groupAlpha; };

struct BeatCase {
  BeatMode mode;
  bool canvasGroup;
  float pulse;
  Read read;
  float expected;
};

// The test library finds this overload through the namespace of its argument, so it has to stay
// beside the struct. Without it a failing case would not be printed readably, as the row holds a
// function object.
void PrintTo(const BeatCase& c, std::ostream* out) {
  *out << platform::enumName(c.mode) << (c.canvasGroup ? " with canvas group" : "") << " at " << c.pulse;
}

class BeatModes : public testing::TestWithParam<BeatCase> {};

TEST_P(BeatModes, SetThePoseFromTheRestByThePulse) {
  const BeatCase& c = GetParam();
  BeatOscillator oscillator({c.mode, 50, false, false, {}});
  PropPose pose = restPose(c.canvasGroup);
  platform::Random random(1);
  // This update is long enough to record the rest, and its pulse of 0 leaves the offset at
  // nothing.
  oscillator.update(pose, 0, 0, 0.06f, random);  // records the rest
  ASSERT_TRUE(oscillator.ready());
  oscillator.update(pose, c.pulse, 0, 1 / 60.0f, random);
  EXPECT_NEAR(c.read(pose), c.expected, 0.51f);
}

// The beat modes use the sine of the pulse itself, in radians, so a full pulse reaches 0.84 of the
// amplitude and not all of it: 20 + 50 * 0.84 is about 62.
const float s5 = std::sin(0.5f);
const float s1 = std::sin(1.0f);

// Positions move by the amplitude in units, while scales take it as a percentage, so 50 adds at
// most 0.5 * sin(1). A fade ignores the amplitude and multiplies by the sine: 200 * sin(0.5) is
// about 96. With a canvas group the group alpha fades instead and the sprite alpha stays at 200.
// Some rows read an axis the mode must leave alone.
INSTANTIATE_TEST_SUITE_P(EachModeAtPulse0HalfAnd1, BeatModes,
                         testing::Values(BeatCase{BeatMode::BobY, false, 0, posY, 20},
                                         BeatCase{BeatMode::BobY, false, 0.5f, posY, 20 + 50 * s5},
                                         BeatCase{BeatMode::BobY, false, 1, posY, 20 + 50 * s1},
                                         BeatCase{BeatMode::BobX, false, 0, posX, 10},
                                         BeatCase{BeatMode::BobX, false, 0.5f, posX, 10 + 50 * s5},
                                         BeatCase{BeatMode::BobX, false, 1, posX, 10 + 50 * s1},
                                         BeatCase{BeatMode::PulseScaleX, false, 0, scaleX, 1},
                                         BeatCase{BeatMode::PulseScaleX, false, 0.5f, scaleX, 1 + 0.5f * s5},
                                         BeatCase{BeatMode::PulseScaleX, false, 1, scaleX, 1 + 0.5f * s1},
                                         BeatCase{BeatMode::PulseScaleY, false, 1, scaleY, 2 + 0.5f * s1},
                                         BeatCase{BeatMode::PulseScaleY, false, 0.5f, scaleX, 1},
                                         BeatCase{BeatMode::PulseScaleZ, false, 1, scaleZ, 3 + 0.5f * s1},
                                         BeatCase{BeatMode::PulseScaleZ, false, 0, scaleZ, 3},
                                         BeatCase{BeatMode::PulseScale, false, 0.5f, scaleX, 1 + 0.5f * s5},
                                         BeatCase{BeatMode::PulseScale, false, 0.5f, scaleZ, 3 + 0.5f * s5},
                                         BeatCase{BeatMode::PulseScale, false, 0, scaleY, 2},
                                         BeatCase{BeatMode::PulseFade, false, 0, spriteAlpha, 0},
                                         BeatCase{BeatMode::PulseFade, false, 0.5f, spriteAlpha, 200 * s5},
                                         BeatCase{BeatMode::PulseFade, false, 1, spriteAlpha, 200 * s1},
                                         BeatCase{BeatMode::PulseFade, true, 0.5f, groupAlpha, s5},
                                         BeatCase{BeatMode::PulseFade, true, 1, groupAlpha, s1},
                                         BeatCase{BeatMode::PulseFade, true, 1, spriteAlpha, 200}));

// One beat of the director's pulse: it falls to 0, then rises back to 1.
void beat(BeatOscillator& o, PropPose& pose, platform::Random& random) {
  // The callers have already sent a pulse of 1, so the first value here is a fall, and the
  // sequence ends where the next beat begins.
  for (float p : {0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
    o.update(pose, p, 0, 1 / 60.0f, random);
}

struct TurnCase {
  const char* name;
  BeatMode mode;
  bool alternate;
  // The angles are totals and do not wrap at 360, hence 450 after the fourth quarter turn.
  std::vector<float> anglesAfterEachBeat;
};

void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }

class StepTurns : public testing::TestWithParam<TurnCase> {};

TEST_P(StepTurns, TurnAStepOnEveryBeat) {
  const TurnCase& c = GetParam();
  // For the step turns the amplitude is the size of one step in degrees.
  BeatOscillator oscillator({c.mode, 90, false, c.alternate, {}});
  PropPose pose = restPose();
  platform::Random random(1);
  oscillator.update(pose, 1, 0, 0.06f, random);
  for (std::size_t i = 0; i < c.anglesAfterEachBeat.size(); ++i) {
    beat(oscillator, pose, random);
    const float angle = c.mode == BeatMode::StepTurnX   ? pose.euler.x
                        : c.mode == BeatMode::StepTurnY ? pose.euler.y
                                                        : pose.euler.z;
    // The turn has to be complete by the end of the beat, within a thousandth of a degree, and not
    // merely on its way.
    EXPECT_NEAR(angle, c.anglesAfterEachBeat[i], 1e-3f) << "beat " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Amplitude90, StepTurns,
    // Without alternate the target starts a step ahead: each beat turns from there a quarter further.
    testing::Values(TurnCase{"QuarterTurnFurtherEachBeat", BeatMode::StepTurnZ, false, {180, 270, 360, 450}},
                    TurnCase{"AlternateSwingsBack", BeatMode::StepTurnZ, true, {90, 0, 90, 0}},
                    TurnCase{"AboutX", BeatMode::StepTurnX, false, {180, 270}},
                    TurnCase{"AboutY", BeatMode::StepTurnY, true, {90, 0}}),
    [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST(BeatOscillator, PulseColorWalksThroughTheGradientOnEachRise) {
  // With a single key the gradient has the same color everywhere, so the first update already
  // decides the result.
  BeatOscillator oscillator({BeatMode::PulseColor, 0, false, false, {{{0.0f, {255, 0, 0, 255}}}}});
  PropPose pose = restPose();
  platform::Random random(1);
  oscillator.update(pose, 1, 0, 0.06f, random);
  EXPECT_EQ(pose.color, (platform::Color{255, 0, 0, 255}));
  // Both keys hold the same color, so the expected value does not depend on how far a rise moves
  // along the gradient. The alpha becomes 255, showing that it comes from the gradient and not
  // from the resting 200.
  BeatOscillator two(
      {BeatMode::PulseColor, 0, false, false, {{{0.0f, {0, 0, 0, 255}}, {1.0f, {0, 0, 0, 255}}}}});
  PropPose other = restPose();
  two.update(other, 1, 0, 0.06f, random);
  beat(two, other, random);
  EXPECT_EQ(other.color, (platform::Color{0, 0, 0, 255}));
}

TEST(BeatOscillator, UsesTheLongPulseWhenAsked) {
  BeatOscillator oscillator({BeatMode::BobY, 10, true, false, {}});
  PropPose pose = restPose();
  platform::Random random(1);
  oscillator.update(pose, 0, 0, 0.06f, random);
  // The short pulse is 0 and the long one is 1, so the movement of about 8.4 can come only from
  // the long one.
  oscillator.update(pose, 0, 1, 1 / 60.0f, random);
  EXPECT_NEAR(pose.position.y, 20 + 10 * s1, 1e-4f);
}

// Two oscillators share one pose, each owning a different part of it. At a pulse of 1 the bob
// stands 40 * sin(1), about 33.7, above its rest; a restart that took this for the new rest would
// send the prop upward, round after round.
TEST(BeatOscillator, TenRestartsMidPulseKeepTheRest) {
  BeatOscillator bob({BeatMode::BobY, 40, false, false, {}});
  BeatOscillator grow({BeatMode::PulseScale, 40, false, false, {}});
  PropPose pose = restPose();
  platform::Random random(1);
  bob.update(pose, 0, 0, 0.06f, random);
  grow.update(pose, 0, 0, 0.06f, random);
  for (int i = 0; i < 10; ++i) {
    bob.update(pose, 1, 0, 1 / 60.0f, random);
    grow.update(pose, 1, 0, 1 / 60.0f, random);
    bob.restart(pose);
    grow.restart(pose);
    // Four frames last about 0.067 s, longer than the 0.06 s that was enough to record the rest at
    // the start, so each restart has time to take effect before the next.
    for (int f = 0; f < 4; ++f) {
      bob.update(pose, 0.7f, 0, 1 / 60.0f, random);
      grow.update(pose, 0.7f, 0, 1 / 60.0f, random);
    }
  }
  EXPECT_EQ(bob.rest().position, (platform::Vec3{10, 20, 30}));
  EXPECT_EQ(grow.rest().scale, (platform::Vec3{1, 2, 3}));
}

struct TimeCase {
  TimeMode mode;
  bool canvasGroup;
  float clock;  // seconds run at frequency 1: s = sin(clock)
  Read read;
  float expected;
};

void PrintTo(const TimeCase& c, std::ostream* out) {
  *out << platform::enumName(c.mode) << (c.canvasGroup ? " with canvas group" : "") << " at " << c.clock;
}

class TimeModes : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeModes, SetThePoseFromTheRestByTheSineOfTheClock) {
  const TimeCase& c = GetParam();
  TimeOscillator oscillator({c.mode, 50, 1, 0, false});
  PropPose pose = restPose(c.canvasGroup);
  // Without a delayed start one update is enough: it reads the rest and applies the wave together.
  oscillator.update(pose, c.clock);
  EXPECT_NEAR(c.read(pose), c.expected, 0.51f);
}

// These clock times have sines of exactly 0, 0.5 and 1, which keeps the expected values round: 20
// + 50 * 0.5 = 45.
const float a0 = 0, a5 = std::asin(0.5f), a1 = std::asin(1.0f);

// Scaling x and y together sets z to 1 instead of keeping the resting 3, whereas scaling x alone
// leaves y at its rest of 2.
INSTANTIATE_TEST_SUITE_P(EachModeAtSine0HalfAnd1, TimeModes,
                         testing::Values(TimeCase{TimeMode::WaveY, false, a0, posY, 20},
                                         TimeCase{TimeMode::WaveY, false, a5, posY, 45},
                                         TimeCase{TimeMode::WaveY, false, a1, posY, 70},
                                         TimeCase{TimeMode::WaveX, false, a5, posX, 35},
                                         TimeCase{TimeMode::WaveX, false, a1, posX, 60},
                                         TimeCase{TimeMode::WaveScaleX, false, a5, scaleX, 1.25f},
                                         TimeCase{TimeMode::WaveScaleX, false, a1, scaleY, 2},
                                         TimeCase{TimeMode::WaveScaleY, false, a1, scaleY, 2.5f},
                                         TimeCase{TimeMode::WaveScaleXY, false, a5, scaleX, 1.25f},
                                         TimeCase{TimeMode::WaveScaleXY, false, a5, scaleY, 2.25f},
                                         TimeCase{TimeMode::WaveScaleXY, false, a5, scaleZ, 1},
                                         TimeCase{TimeMode::WaveFade, false, a0, spriteAlpha, 0},
                                         TimeCase{TimeMode::WaveFade, false, a5, spriteAlpha, 100},
                                         TimeCase{TimeMode::WaveFade, true, a1, groupAlpha, 1},
                                         TimeCase{TimeMode::WaveFade, true, a5, spriteAlpha, 200}));

TEST(TimeOscillator, ADelayedStartWaitsBeforeReadingTheRest) {
  TimeOscillator oscillator({TimeMode::WaveY, 10, 1, 0, true});
  PropPose pose = restPose();
  // After 0.02 s the rest has not been read yet; the next update brings the total to 0.06 s, which
  // is enough.
  oscillator.update(pose, 0.02f);
  EXPECT_FALSE(oscillator.ready());
  oscillator.update(pose, 0.04f);
  EXPECT_TRUE(oscillator.ready());
}

}  // namespace
}  // namespace dojo::combat
