/*
 * Checks how far the fighter reaches on either side and what changes that reach. A side's reach is
 * its base plus a lasting bonus from grow and a timed one from grantAbilityReach, limited to half
 * the stage width. recompute brings leftReach and rightReach up to date, so the tests call it
 * after changing the parts. abilityBeat counts the timed bonus down, and startShrink takes the
 * lasting one away over several frames.
 */
#include "combat/StrikeRange.h"

#include <gtest/gtest.h>

#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::combat {
namespace {

constexpr double frame = 0.02;

struct RangeRig {
  // The two bases differ so that a mix-up of sides shows, and the stage of 400 caps the reach at
  // 200.
  RangeRig() {
    range.stageWidth = 400;
    range.baseLeft = 100;
    range.baseRight = 80;
    range.reachStep = 30;
    range.normalColor = {10, 20, 30, 255};
    range.highlightColor = {200, 100, 0, 255};
    range.leftZoneSprites.resize(2, StageSprite{"zone", {10, 20, 30, 128}});
    engine.runFrame(frame);
  }
  platform::Engine engine;
  StrikeRange& range = engine.scenes().activeScene().createObject("Fighter").addComponent<StrikeRange>();
};

TEST(StrikeRangeTest, ZonesAroundTheFighter) {
  RangeRig rig;
  struct Case {
    float leftReach, offset;
    StrikeZone zone;
  };
  // An offset of exactly 0 counts as left, and only while there is some left reach. The ends are
  // exclusive: -99.5 is in reach of 100 and -100 is not.
  const Case cases[] = {
      {100, 0, StrikeZone::LeftRange},      {0, 0, StrikeZone::OutOfRange},
      {100, -99.5f, StrikeZone::LeftRange}, {100, -100, StrikeZone::OutOfRange},
      {100, 0.5f, StrikeZone::RightRange},  {100, 79.5f, StrikeZone::RightRange},
      {100, 80, StrikeZone::OutOfRange},    {0, 0.5f, StrikeZone::RightRange},
  };
  for (const Case& c : cases) {
    rig.range.leftReach = c.leftReach;
    rig.range.rightReach = 80;
    EXPECT_EQ(rig.range.zoneOf(c.offset), c.zone) << "leftReach " << c.leftReach << " offset " << c.offset;
  }
}

TEST(StrikeRangeTest, GrowIsCappedByTheLeftReachAlone) {
  RangeRig rig;
  rig.range.baseLeft = 200;  // already half the stage
  rig.range.recompute();
  rig.range.grow();
  // The right side has room from 80 up to 200, yet gains nothing because the left is at its cap.
  EXPECT_FLOAT_EQ(rig.range.bonusRight, 0);
  EXPECT_FLOAT_EQ(rig.range.rightReach, 80);
}

TEST(StrikeRangeTest, AbilityReachLastsItsBeatsAndAShrinkClearsIt) {
  RangeRig rig;
  rig.range.grantAbilityReach(100, 5);
  rig.range.recompute();
  EXPECT_FLOAT_EQ(rig.range.leftReach, 200);  // 100 + 100, at the cap
  EXPECT_FLOAT_EQ(rig.range.rightReach, 180);
  // Four of the five beats pass and the bonus holds; the fifth ends it.
  for (int beat = 0; beat < 4; ++beat) rig.range.abilityBeat();
  rig.range.recompute();
  EXPECT_FLOAT_EQ(rig.range.rightReach, 180);
  rig.range.abilityBeat();
  rig.range.recompute();
  EXPECT_FLOAT_EQ(rig.range.rightReach, 80);

  rig.range.grow();
  rig.range.grantAbilityReach(50, 5);
  rig.range.startShrink();
  // The ability bonus goes at once, while the 30 gained from grow shrinks over the next frames.
  EXPECT_FLOAT_EQ(rig.range.abilityLeft, 0);
  rig.engine.runFrame(0.1);
  const float halfway = rig.range.bonusLeft;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 30);
  rig.range.startShrink();  // a second hit does not restart it
  rig.engine.runFrame(0.1);
  rig.engine.runFrame(frame);
  EXPECT_FALSE(rig.range.shrinking);
  EXPECT_FLOAT_EQ(rig.range.leftReach, 100);
}

TEST(StrikeRangeTest, HighlightTintsOneSideAndKeepsAlpha) {
  RangeRig rig;
  rig.range.highlightSide(true, true);
  // Colour comes from highlightColor, but the alpha of 128 stays the sprite's own.
  EXPECT_EQ(rig.range.leftZoneSprites[0].color, (platform::Color{200, 100, 0, 128}));
  rig.range.highlightSide(true, false);
  EXPECT_EQ(rig.range.leftZoneSprites[1].color, (platform::Color{10, 20, 30, 128}));
}

}  // namespace
}  // namespace dojo::combat
