/*
 * Projects world points through a view given by eye, target, vertical angle and viewport size, and
 * checks pixel, depth and scale. Where no sensible answer exists, project returns an empty
 * optional instead of a point.
 */
#include "platform/drawing/LookAtProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dojo::platform {
namespace {

TEST(LookAtProjection, PointsLandWhereTheViewPutsThem) {
  // 90° vertical view into a 200 × 100 viewport: the focal length is 50 pixels.
  struct Case {
    const char* view;
    Vec3 eye, target, point;
    float x, y, depth;
  };
  // Offsets from the centre (100, 50) are units times 50 / depth: 2 units at depth 10 give 10
  // pixels, at depth 20 only 5. Looking straight down or up, world up lies along the view and
  // cannot set the screen's up, so these rows pin down which way the picture is turned.
  const Case cases[] = {
      {"the target is the centre", {0, 0, -10}, {0, 0, 0}, {0, 0, 0}, 100, 50, 10},
      {"world right is screen right", {0, 0, -10}, {0, 0, 0}, {2, 0, 0}, 110, 50, 10},
      {"world up is screen up", {0, 0, -10}, {0, 0, 0}, {0, 2, 0}, 100, 40, 10},
      {"twice as far, half as big", {0, 0, -10}, {0, 0, 0}, {2, 0, 10}, 105, 50, 20},
      {"from behind, right is left", {0, 0, 10}, {0, 0, 0}, {2, 0, 0}, 90, 50, 10},
      {"straight down: +z is screen up", {0, 10, 0}, {0, 0, 0}, {0, 0, 2}, 100, 40, 10},
      {"straight down: +x is screen right", {0, 10, 0}, {0, 0, 0}, {2, 0, 0}, 110, 50, 10},
      {"straight up", {0, -10, 0}, {0, 0, 0}, {2, 0, 0}, 90, 50, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    const LookAtProjection view{c.eye, c.target, 90, 200, 100};
    const auto p = view.project(c.point);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->screen.x, c.x, 1e-3f);
    EXPECT_NEAR(p->screen.y, c.y, 1e-3f);
    EXPECT_NEAR(p->depth, c.depth, 1e-4f);
    EXPECT_NEAR(p->pixelsPerUnit, 50 / c.depth, 1e-4f);
  }
}

TEST(LookAtProjection, NothingForPointsBehindTheEyeOrBrokenInput) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vec3 eye, target, point;
  };
  // On the eye the depth is zero, and an eye on its target has no viewing direction; both would
  // otherwise divide by zero.
  const Case cases[] = {
      {"behind the eye", {0, 0, -10}, {0, 0, 0}, {0, 0, -20}},
      {"on the eye", {0, 0, -10}, {0, 0, 0}, {0, 0, -10}},
      {"eye on the target", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
      {"a non-number point", {0, 0, -10}, {0, 0, 0}, {nan, 0, 0}},
      {"a non-number eye", {0, nan, -10}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(LookAtProjection({c.eye, c.target, 60, 200, 100}).project(c.point).has_value()) << c.what;
  }
}

}  // namespace
}  // namespace dojo::platform
