/*
 * Checks which part of its rectangle an Image fills and where an ImageButton accepts clicks. The
 * fill tests set method, origin and amount, then compare the regions returned by filledRegions or
 * the commands recorded in a DrawList. The button tests give a small alpha mask and use the
 * captured log to tell whether the fallback to the plain rectangle was taken.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include "platform/helpers/Log.h"
#include "platform/ui/ImageButton.h"

namespace dojo::platform {
namespace {

// Adds up the regions without checking for overlap, so an area covered twice would count twice.
float area(const std::vector<Rect>& regions) {
  float sum = 0;
  for (const auto& r : regions) sum += r.w * r.h;
  return sum;
}

TEST(Image, LinearFillsTakeTheShareFromTheirOrigin) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    float amount;
    Rect expected;
  };
  // The filled part keeps its origin's edge in place. From the right, 0.25 of 100 is 25 wide and
  // starts at 10 + 100 - 25 = 85; from the bottom, 0.4 of 50 is 20 high and starts at 20 + 50 - 20
  // = 50, as y grows downwards.
  const Case table[] = {
      {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {10, 20, 25, 50}},
      {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {85, 20, 25, 50}},
      {FillMethod::Vertical, FillOrigin::Bottom, 0.4f, {10, 50, 100, 20}},
      {FillMethod::Vertical, FillOrigin::Top, 0.4f, {10, 20, 100, 20}},
      {FillMethod::Horizontal, FillOrigin::Left, 7.0f, {10, 20, 100, 50}},  // clamped
  };
  for (const auto& c : table) {
    Image image(Rect{10, 20, 100, 50});
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    const auto regions = image.filledRegions();
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0], c.expected) << static_cast<int>(c.method) << " " << c.amount;
  }
  Image empty(Rect{0, 0, 10, 10});
  empty.fillMethod = FillMethod::Vertical;
  empty.fillAmount = -1;
  // A negative amount gives no region at all, not one of zero size.
  EXPECT_TRUE(empty.filledRegions().empty());
}

TEST(Image, RadialFillCoversTheSweptShareInItsDirection) {
  Image ring(Rect{0, 0, 100, 100});
  ring.fillMethod = FillMethod::Radial;
  ring.fillOrigin = FillOrigin::Top;
  for (float amount : {0.1f, 0.25f, 0.5f, 0.8f}) {
    ring.fillAmount = amount;
    // Rectangles only approximate a slanted edge, hence the tolerance of 2 % of the square.
    EXPECT_NEAR(area(ring.filledRegions()) / 10000.0f, amount, 0.02f) << amount;
  }
  ring.fillAmount = 0.25f;  // clockwise from the top: the upper right quarter only
  // The centre is (50, 50), so this quarter has x of at least 50 and bottoms of at most 50; the
  // small margin absorbs float rounding.
  for (const auto& r : ring.filledRegions()) {
    EXPECT_GE(r.x, 50 - 1e-3f);
    EXPECT_LE(r.y + r.h, 50 + 1e-3f);
  }
  ring.fillClockwise = false;  // counter-clockwise: the upper left quarter
  for (const auto& r : ring.filledRegions()) EXPECT_LE(r.x + r.w, 50 + 1e-3f);
}

TEST(Image, SpriteFillDrawsThePictureInPlaceUnderAClip) {
  Image bar(Rect{0, 0, 200, 20}, "ui/progress");
  bar.fillMethod = FillMethod::Horizontal;
  bar.fillAmount = 0.5f;
  DrawList list;
  bar.draw(list, {});
  ASSERT_EQ(list.commands.size(), 3u);
  // The clip is half as wide while the sprite keeps its full 200, so the picture is cut off rather
  // than squeezed. The clip must be popped again or it would also cut what is drawn next.
  EXPECT_EQ(std::get<PushClipCommand>(list.commands[0]).rect, (Rect{0, 0, 100, 20}));
  EXPECT_EQ(std::get<SpriteCommand>(list.commands[1]).destination, (Rect{0, 0, 200, 20}));
  EXPECT_TRUE(std::holds_alternative<PopClipCommand>(list.commands[2]));
}

TEST(ImageButton, AcceptsClicksOnlyWhereThePictureIsOpaqueEnough) {
  ImageButton button(Rect{0, 0, 40, 20});
  // 4 × 2 picture stretched over 40 × 20: each pixel covers 10 × 10.
  button.alphaMask = AlphaMask{4, 2, {0, 25, 26, 255, 255, 255, 0, 0}};
  struct Case {
    Point at;
    bool hits;
  };
  // The mask is stored row by row: (5, 15) falls in column 0 of row 1, index 4, alpha 255, while
  // (35, 15) is index 7, alpha 0.
  const Case table[] = {
      {{5, 5}, false},                                       // alpha 0
      {{15, 5}, false},                                      // 25 / 255 = 0.098, not above 0.1
      {{25, 5}, true},                                       // 26 / 255 = 0.102
      {{35, 15}, false}, {{5, 15}, true}, {{45, 5}, false},  // outside the rectangle
  };
  // Captured to show that a usable mask does not trigger the fallback message.
  log::startCapture();
  for (const auto& c : table) EXPECT_EQ(button.hits(c.at), c.hits) << c.at.x << "," << c.at.y;
  EXPECT_FALSE(log::capturedContains("readbale"));
  log::stopCapture();
}

TEST(ImageButton, WithoutAReadablePictureLogsOnceAndUsesTheRectangle) {
  // The second mask claims 4 × 4 pixels but holds two values, so it must be treated like no mask.
  // Each pass uses a new button, and its two hits may log only once.
  for (auto mask : {std::optional<AlphaMask>{}, std::optional<AlphaMask>{AlphaMask{4, 4, {255, 0}}}}) {
    ImageButton button(Rect{0, 0, 40, 20});
    button.alphaMask = mask;
    log::startCapture();
    EXPECT_TRUE(button.hits({1, 1}));
    EXPECT_TRUE(button.hits({39, 19}));
    const auto lines = log::captured();
    log::stopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "This script need an Image with a readbale Texture2D to work.");
  }
}

}  // namespace
}  // namespace dojo::platform
