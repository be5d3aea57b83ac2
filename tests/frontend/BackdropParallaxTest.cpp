/*
 * Checks two pieces that work with a position on the screen: layers that shift against the
 * pointer, and a cursor moved by the pad's right stick. The parallax is called directly with
 * positions, while the cursor lives in an engine and moves only as frames run.
 */
#include <gtest/gtest.h>

#include <limits>

#include "frontend/GamepadCursor.h"
#include "frontend/PointerParallax.h"
#include "platform/input/Input.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::frontend {
namespace {

TEST(PointerParallax, LayersLeanAwayFromThePointerByTheirDepth) {
  platform::Input input;
  PointerParallax parallax(input, {0.01f, 0.05f}, {1280, 720});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    platform::Vec2 pointer;
    platform::Vec2 near;  // layer 1
  };
  // The expected offset is depth times the way from pointer to screen centre: (640 - 1280) * 0.05
  // = -32. The pointer counts at most one screen size past an edge, so 9000 is taken as 2560 and
  // gives -1920 * 0.05 = -96. A position that is not a number gives no shift.
  const Case cases[] = {{{640, 360}, {0, 0}},
                        {{1280, 720}, {-32, -18}},
                        {{0, 0}, {32, 18}},
                        {{9000, -9000}, {-96, 54}},
                        {{nan, 360}, {0, 0}}};
  for (const Case& c : cases) {
    parallax.follow(c.pointer);
    EXPECT_NEAR(parallax.offset(1).x, c.near.x, 1e-4f) << c.pointer.x;
    EXPECT_NEAR(parallax.offset(1).y, c.near.y, 1e-4f) << c.pointer.y;
    EXPECT_NEAR(parallax.offset(0).x, c.near.x / 5, 1e-4f);
  }
  EXPECT_EQ(parallax.offset(7), platform::Vec2{});
}

TEST(GamepadCursor, TheRightStickMovesItInsideTheScreenAndTheFirstOneStays) {
  platform::Engine engine;
  platform::Input input;
  GamepadCursorSettings settings;
  settings.step = 10;
  auto& cursor = engine.scenes().activeScene().createObject("Cursor").addComponent<GamepadCursor>(
      input, settings, platform::Vec2{1280, 720});
  EXPECT_EQ(GamepadCursor::instance(), &cursor);
  engine.runHeadless(0.015, 10);
  EXPECT_EQ(cursor.position(), (platform::Vec2{640, 360}));
  EXPECT_FALSE(cursor.leading());
  input.apply(platform::ControllerAxisEvent{platform::ControllerAxis::RightX, 1.0f});
  input.apply(platform::ControllerAxisEvent{platform::ControllerAxis::RightY, 0.1f});  // inside the dead zone
  engine.runHeadless(0.015, 10);
  // Ten frames of 10 units from 640 make 740; the tolerance allows one step more or less.
  EXPECT_NEAR(cursor.position().x, 740, 10.01f);
  EXPECT_FLOAT_EQ(cursor.position().y, 360);
  EXPECT_TRUE(cursor.leading());
  engine.runHeadless(0.015, 200);
  EXPECT_FLOAT_EQ(cursor.position().x, 1280);  // held at the screen's edge
  // A second cursor (a later visit of the menu) removes itself.
  engine.scenes().activeScene().createObject("Second").addComponent<GamepadCursor>(input, settings,
                                                                                   platform::Vec2{1280, 720});
  // The second cursor needs a frame to run before it is gone.
  engine.runHeadless(0.015, 1);
  EXPECT_EQ(engine.scenes().activeScene().find("Second"), nullptr);
  EXPECT_EQ(GamepadCursor::instance(), &cursor);
}

}  // namespace
}  // namespace dojo::frontend
