/*
 * Checks that a gradient blends linearly between its keys and stays at the end colours outside
 * them.
 */
#include "platform/drawing/ColorGradient.h"

#include <gtest/gtest.h>

#include <limits>

namespace dojo::platform {
namespace {

TEST(ColorGradient, BlendsBetweenItsKeysAndHoldsPastThem) {
  const ColorGradient ramp{{{0.25f, {0, 0, 0, 255}}, {0.75f, {200, 100, 0, 255}}}};
  struct Case {
    float t;
    Color expected;
  };
  // 0.5 lies halfway from 0.25 to 0.75, so 200 becomes 100 and 100 becomes 50. A non-number takes
  // the first key's colour.
  const Case cases[] = {{0, {0, 0, 0, 255}},       {0.25f, {0, 0, 0, 255}},
                        {0.5f, {100, 50, 0, 255}}, {1, {200, 100, 0, 255}},
                        {7, {200, 100, 0, 255}},   {std::numeric_limits<float>::quiet_NaN(), {0, 0, 0, 255}}};
  for (const Case& c : cases) EXPECT_EQ(ramp.evaluate(c.t), c.expected) << c.t;
  EXPECT_EQ(ColorGradient{}.evaluate(0.5f), Color{});
}

}  // namespace
}  // namespace dojo::platform
