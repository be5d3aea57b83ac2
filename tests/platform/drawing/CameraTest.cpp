/*
 * Checks how a camera maps world points to pixels and back, and what it draws for a rectangle when
 * it is turned. The camera's position lands in the middle of the viewport, zoom is pixels per
 * world unit, and rotation is in degrees.
 */
#include "platform/drawing/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

namespace dojo::platform {
namespace {

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(Camera, WorldToScreenWithPositionZoomAndRotation) {
  Camera camera(800, 600);
  camera.position = {10, 5};
  camera.zoom = 20;
  // One unit right is 20 pixels: 400 + 20 = 420. One unit up is subtracted: 300 - 20 = 280.
  expectNear(camera.worldToScreen({10, 5}), {400, 300});
  expectNear(camera.worldToScreen({11, 5}), {420, 300});
  expectNear(camera.worldToScreen({10, 6}), {400, 280});  // world y points up

  camera.rotation = 90;  // the picture turns counter-clockwise
  expectNear(camera.worldToScreen({11, 5}), {400, 280});
  expectNear(camera.worldToScreen({10, 6}), {380, 300});

  camera.rotation = 33;
  for (Vec2 p : {Vec2{0, 0}, Vec2{-3, 7.5f}, Vec2{12, -4}})
    expectNear(camera.screenToWorld(camera.worldToScreen(p)), p);
}

TEST(Camera, TiltedRectangleIsATurnedQuad) {
  Camera camera(100, 100);
  camera.zoom = 10;
  DrawList list;
  camera.fillRect(list, {0, 0}, {4, 2}, {});
  ASSERT_TRUE(std::holds_alternative<FillRectCommand>(list.commands[0]));
  // 4 by 2 units at zoom 10 is 40 by 20 pixels, centred on (50, 50), so the corner is at (30, 40).
  EXPECT_EQ(std::get<FillRectCommand>(list.commands[0]).rect, (Rect{30, 40, 40, 20}));

  camera.rotation = 90;
  camera.fillRect(list, {0, 0}, {4, 2}, {});
  const auto* quad = std::get_if<LineCommand>(&list.commands[1]);
  ASSERT_NE(quad, nullptr);
  // The 40-pixel width now runs vertically, the 20-pixel height is the line's thickness.
  EXPECT_NEAR(quad->x1, 50, 1e-3f);
  EXPECT_NEAR(quad->x2, 50, 1e-3f);
  EXPECT_NEAR(std::abs(quad->y2 - quad->y1), 40, 1e-3f);
  EXPECT_FLOAT_EQ(quad->thickness, 20);
}

}  // namespace
}  // namespace dojo::platform
