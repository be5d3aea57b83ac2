/*
 * Checks four small on-screen parts: a callout that rises and fades, the ghosts behind a slide, a
 * blinking word and a badge for an enemy's next step. Most checks call advance() with chosen time
 * steps and read the state back, with no engine involved. Only the callout also runs inside a
 * scene, because it has to remove its own object when its time is up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/AfterimageTrail.h"
#include "frontend/BlinkText.h"
#include "frontend/FloatingText.h"
#include "frontend/StepBadge.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::frontend {
namespace {

TEST(FloatingText, RisesAndFadesOverTheLastFortyPercentThenGoes) {
  const FloatingTextLook look{.rise = 100, .duration = 0.5f, .size = 20};
  struct Case {
    float age;
    float y;  // screen pixels: rising is up
    float alpha;
    bool alive;
  };
  // With a rise of 100 in 0.5 s, age 0.4 gives y = 300 - 100 * 0.8 = 220. The fade starts at 60%
  // of the duration, 0.3 s, so at 0.4 s half of the last 0.2 s is left and alpha is 0.5.
  const Case cases[] = {{0, 300, 1, true},       {0.25f, 250, 1, true},     {0.3f, 240, 1, true},
                        {0.4f, 220, 0.5f, true}, {0.49f, 202, 0.05f, true}, {0.5f, 200, 0, false}};
  for (const Case& c : cases) {
    FloatingText text("x2", {640, 300}, look, nullptr);
    const bool alive = text.advance(c.age);
    EXPECT_NEAR(text.position().y, c.y, 1e-3f) << c.age;
    EXPECT_NEAR(text.alpha(), c.alpha, 1e-4f) << c.age;
    EXPECT_EQ(alive, c.alive) << c.age;
  }
  // Its object goes once the duration has passed.
  platform::Engine engine;
  platform::Object& object = engine.scenes().activeScene().createObject("Callout");
  object.addComponent<FloatingText>("x2", platform::Vec2{0, 0}, look, nullptr);
  // Four steps reach 0.4 s, before the end; two more reach 0.6 s, clearly past it, so rounding at
  // exactly 0.5 s does not matter.
  engine.runHeadless(0.1, 4);
  EXPECT_NE(engine.scenes().activeScene().find("Callout"), nullptr);
  engine.runHeadless(0.1, 2);
  EXPECT_EQ(engine.scenes().activeScene().find("Callout"), nullptr);
}

TEST(AfterimageTrail, GhostsFillTheSlideAndASlideOfNoDistanceLeavesNone) {
  const AfterimageLook look{.spacing = 40, .duration = 0.2f, .strength = 0.6f, .lifetime = 0.3f};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* slide;
    float distance;
    bool isLeft;
    int count;
    float lastGhostX;  // from the slide's end at x = 100
  };
  // The last ghost lies count * spacing from x = 100, on the side the slide came from: 100 + 3 *
  // 40 = 220 for a slide to the left, 100 - 120 = -20 for one to the right. A distance of zero or
  // NaN starts nothing.
  const Case cases[] = {{"left 100", 100, true, 3, 220},
                        {"right 100", 100, false, 3, -20},
                        {"left 40", 40, true, 1, 140},
                        {"a warm-up strike", 0, true, 0, 0},
                        {"a broken distance", nan, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slide);
    AfterimageTrail trail(look);
    trail.start({100, 0}, c.isLeft, c.distance);
    EXPECT_EQ(trail.count(), c.count);
    EXPECT_EQ(trail.running(), c.count > 0);
    std::size_t most = 0;
    // Twelve frames are 0.2 s, the whole duration. A ghost lives 0.3 s, so none has expired yet
    // and the full count is visible at once.
    for (int frame = 0; frame < 12; ++frame) {
      trail.advance(1.0f / 60);
      most = std::max(most, trail.ghosts().size());
    }
    EXPECT_EQ(most, static_cast<std::size_t>(c.count));
    if (c.count > 0) {
      EXPECT_FLOAT_EQ(trail.ghosts().back().position.x, c.lastGhostX);
      EXPECT_EQ(trail.ghosts().back().flipped, !c.isLeft);
      // The first ghost is the strongest.
      EXPECT_FLOAT_EQ(trail.ghosts().front().startAlpha, 0.6f);
    }
    // Another second outlasts the lifetime of even the last ghost.
    for (int frame = 0; frame < 60; ++frame) trail.advance(1.0f / 60);
    EXPECT_TRUE(trail.ghosts().empty());
    EXPECT_FALSE(trail.running());
  }
}

TEST(BlinkText, TogglesEveryFifthOfASecondWhileShown) {
  BlinkText text("Stunned");
  text.advance(0.5f);
  EXPECT_TRUE(text.lit());  // not shown: its clock stands
  text.show();
  struct Step {
    float dt;
    bool lit;
  };
  // The steps add up to 0.1, 0.2, 0.4, 0.85, 0.95 and 1.05 s. The long step passes both 0.6 and
  // 0.8, so it toggles twice and ends lit.
  const Step steps[] = {{0.1f, true},  {0.1f, false}, {0.2f, true},
                        {0.45f, true}, {0.1f, true},  {0.1f, false}};
  for (const Step& s : steps) {
    text.advance(s.dt);
    EXPECT_EQ(text.lit(), s.lit);
    // Only the alpha blinks; the colour itself stays.
    EXPECT_EQ(text.color().a, s.lit ? 255 : 0);
    EXPECT_EQ(text.color().r, 255);
  }
  text.hide();
  // The last step left the text dark, so hide() has to light it again.
  EXPECT_TRUE(text.lit());
}

TEST(StepBadge, TakesTheStepsIconAndTheBonussColourAndBreathes) {
  using combat::EnemyBonus;
  using combat::PatternStep;
  const platform::Color plain{200, 200, 200, 128}, reach{0, 0, 255, 255}, health{0, 255, 0, 255},
      charge{255, 255, 0, 255};
  struct Case {
    PatternStep step;
    EnemyBonus bonus;
    BadgeIcon icon;
    bool marker;
    platform::Color color;  // rgb of the marker
  };
  // Steps without an icon of their own get the plain one. A bonus without its own colour still
  // shows a marker, in the plain colour; only NoBonus hides it.
  const Case cases[] = {
      {PatternStep::SwitchSide, EnemyBonus::ReachBonus, BadgeIcon::SwitchSide, true, reach},
      {PatternStep::Guarded, EnemyBonus::HealthBonus, BadgeIcon::Guard, true, health},
      {PatternStep::Knockback, EnemyBonus::ChargeBonus, BadgeIcon::Plain, true, charge},
      {PatternStep::Blank, EnemyBonus::KatanaBonus, BadgeIcon::Plain, true, plain},
      {PatternStep::Knockback, EnemyBonus::NoBonus, BadgeIcon::Plain, false, plain},
  };
  for (const Case& c : cases) {
    StepBadge badge(plain, reach, health, charge);
    badge.show(c.step, c.bonus);
    EXPECT_EQ(badge.icon(), c.icon);
    EXPECT_EQ(badge.markerShown(), c.marker);
    // Red and green are enough to tell the four colours apart.
    EXPECT_EQ(badge.marker().r, c.color.r);
    EXPECT_EQ(badge.marker().g, c.color.g);
  }
  // The marker's alpha is |sin(5 age)| of the colour's own.
  StepBadge badge(plain, reach, health, charge);
  badge.show(PatternStep::Knockback, EnemyBonus::KatanaBonus);
  EXPECT_EQ(badge.marker().a, 0);
  // acos(0) is a quarter turn, and a fifth of it is about 0.314 s, where sin(5 age) is 1. The peak
  // is the plain colour's own alpha of 128, not 255.
  badge.advance(std::acos(0.0f) / 5);  // a quarter turn: full
  EXPECT_EQ(badge.marker().a, 128);
}

}  // namespace
}  // namespace dojo::frontend
