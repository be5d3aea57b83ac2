/*
 * Checks how a beat pulse turns into the alpha, fill, size and position of interface images. The
 * first test hands pulses straight to show(); the second lets engine frames fetch the pulse from a
 * level director. The targets hold plain pointers, so the images must stay alive while pulses are
 * shown.
 */
#include "frontend/MusicPulseUi.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Image.h"
#include "session/LevelDirector.h"

namespace dojo::frontend {
namespace {

TEST(MusicPulseUi, EachKindOfTargetFollowsTheBeatPulse) {
  struct Case {
    float pulse;
    float alpha;  // of the alpha target, 0 … 1
    float fill, fillAlpha;
    float width;  // of the scale target (rest 100 wide)
    float x;      // of the position target
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Values run linearly between a target's two ends: at pulse 0.5 the alpha is 0.2 + 0.5 * 0.8 =
  // 0.6 and x is -20 + 0.5 * 40 = 0. A pulse of 3 is held at 1, and NaN counts as 0.
  const Case cases[] = {{0, 0.2f, 0.5f, 0.8f, 100, -20},
                        {0.5f, 0.6f, 0.75f, 0.9f, 125, 0},
                        {1, 1, 1, 1, 150, 20},
                        {3, 1, 1, 1, 150, 20},
                        {nan, 0.2f, 0.5f, 0.8f, 100, -20}};
  platform::Image alpha, fill, scaled({10, 10, 100, 40}), moved({0, 30, 20, 20});
  MusicPulseUi pulses;
  pulses.alphaTargets = {{&alpha, 0.2f, 1}};
  pulses.fillTargets = {{&fill, 0.5f, 1}};
  pulses.scaleTargets = {{&scaled, 1, 1.5f}};
  pulses.positionTargets = {{&moved, -20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pulse);
    pulses.show(c.pulse);
    EXPECT_NEAR(alpha.color.a / 255.0f, c.alpha, 0.003f);
    EXPECT_FLOAT_EQ(fill.fillAmount, c.fill);
    EXPECT_NEAR(fill.color.a / 255.0f, c.fillAlpha, 0.003f);
    // The width comes from the rest width, not from the last one shown: pulses 1 and 3 in a row
    // both give 150.
    EXPECT_FLOAT_EQ(scaled.rect.w, c.width);
    EXPECT_FLOAT_EQ(scaled.rect.x + scaled.rect.w / 2, 60);  // about its centre
    EXPECT_FLOAT_EQ(moved.rect.x, c.x);
    EXPECT_FLOAT_EQ(moved.rect.y, 30);
  }
}

TEST(MusicPulseUi, ReadsTheDirectorsPulseEveryFrameAndRestsWithoutOne) {
  platform::Engine engine;
  platform::Image moved;
  auto& pulses = engine.scenes().activeScene().createObject("Hud").addComponent<MusicPulseUi>();
  pulses.positionTargets = {{&moved, 0, 100}};
  engine.runFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(moved.rect.x, 0);  // no director
  platform::Object& object = engine.scenes().activeScene().createObject("Director");
  object.setActive(false);
  auto& director = object.addComponent<session::LevelDirector>();
  director.beatPulse = 0.25f;
  pulses.director = &director;
  engine.runFrame(1.0 / 60);
  // A quarter of the way from 0 to 100, read although the director's object is inactive.
  EXPECT_FLOAT_EQ(moved.rect.x, 25);
}

}  // namespace
}  // namespace dojo::frontend
