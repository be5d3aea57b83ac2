/*
 * Checks how ScrollView moves its content under dragging, inertia and the three movement types.
 * Each test builds a vertical list with makeList, moves it by drag calls, a velocity or a
 * normalized position, and reads the resulting content offset. Time passes only through update, so
 * movement after a drag needs step.
 */
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <memory>

namespace dojo::platform {
namespace {

// A 200 × 100 view over 200 × 500 content: the content may move between y = −400 and 0.
std::unique_ptr<ScrollView> makeList(MovementType type) {
  auto view = std::make_unique<ScrollView>(Rect{0, 0, 200, 100});
  view->content().rect = {0, 0, 200, 500};
  view->horizontal = false;
  view->movementType = type;
  return view;
}

// Advances in fixed 1/60 s frames, so results do not depend on the machine; a fraction of a frame
// is dropped.
void step(ScrollView& view, float seconds) {
  for (int f = 0; f < static_cast<int>(seconds * 60); ++f) view.update(1.0f / 60);
}

TEST(ScrollView, NormalizedPositionRunsFromTopOneToBottomZero) {
  auto view = makeList(MovementType::Clamped);
  EXPECT_FLOAT_EQ(view->normalizedPosition().y, 1);
  view->setNormalizedPosition({0, 0});
  EXPECT_FLOAT_EQ(view->content().rect.y, -400);
  // The offset is -400 × (1 - 0.25) = -300.
  view->setNormalizedPosition({0, 0.25f});
  EXPECT_FLOAT_EQ(view->content().rect.y, -300);
  view->setNormalizedPosition({0, 5});  // stored junk stays in range
  EXPECT_FLOAT_EQ(view->content().rect.y, 0);
}

TEST(ScrollView, ClampedNeverLeavesTheBoundsAndStopsAtTheEdge) {
  auto view = makeList(MovementType::Clamped);
  view->beginDrag({100, 50});
  view->drag({100, 150});  // pulling down past the top
  EXPECT_FLOAT_EQ(view->content().rect.y, 0);
  view->endDrag();
  // Fast enough to run past the lower edge within the second, so the edge has to stop it and clear
  // the velocity.
  view->velocity = {0, -3000};
  step(*view, 1);
  EXPECT_FLOAT_EQ(view->content().rect.y, -400);
  EXPECT_EQ(view->velocity.y, 0);
}

TEST(ScrollView, ElasticOvershootsLessThanDraggedAndSpringsBack) {
  auto view = makeList(MovementType::Elastic);
  view->beginDrag({100, 50});
  view->drag({100, 150});
  const float overshoot = view->content().rect.y;
  EXPECT_GT(overshoot, 0);
  // The pointer moved 100 px, and beyond the edge the content must follow by less than that.
  EXPECT_LT(overshoot, 100);
  view->endDrag();
  step(*view, 0.1f);
  EXPECT_LT(view->content().rect.y, overshoot);
  step(*view, 1);
  EXPECT_NEAR(view->content().rect.y, 0, 0.01);
}

TEST(ScrollView, InertiaDeceleratesAndUnrestrictedGoesAnywhere) {
  auto view = makeList(MovementType::Elastic);
  // Halfway between the edges, so the glide of about 43 px meets neither and only the deceleration
  // is measured.
  view->content().rect.y = -200;
  view->velocity = {0, 100};
  step(*view, 1);
  // 100 px/s decaying to 13.5 % after one second travels about 100 × (1 − 0.135) / ln(1 / 0.135).
  EXPECT_NEAR(view->content().rect.y, -200 + 43, 3);
  EXPECT_NEAR(view->velocity.y, 13.5, 1);

  auto loose = makeList(MovementType::Unrestricted);
  loose->beginDrag({0, 0});
  loose->drag({0, 300});
  // 300 is far past the top edge, yet the content follows the pointer in full.
  EXPECT_FLOAT_EQ(loose->content().rect.y, 300);
}

}  // namespace
}  // namespace dojo::platform
