#include "content/Waveform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace dojo::content {
namespace {

constexpr platform::Color kBar = {10, 200, 30, 255};

struct Bar {
  int left = 0;
  int columns = 0;
  int rows = 0;  // painted rows of the bar's first column
};

// Bars as the picture shows them: runs of painted columns along the middle row.
std::vector<Bar> barsOf(const platform::PixelTexture& picture) {
  std::vector<Bar> bars;
  const int middle = picture.height() / 2;
  for (int x = 0; x < picture.width(); ++x) {
    if (picture.pixel(x, middle) != kBar) continue;
    if (bars.empty() || bars.back().left + bars.back().columns != x) {
      int rows = 0;
      for (int y = 0; y < picture.height(); ++y) rows += picture.pixel(x, y) == kBar ? 1 : 0;
      bars.push_back({x, 0, rows});
    }
    ++bars.back().columns;
  }
  return bars;
}

TEST(Waveform, DrawsExactlyTheBarCountWithHeightsFromTheValues) {
  struct Case {
    const char* what;
    std::vector<float> values;
    float max, min;
    int width, height, barCount;
    std::vector<int> rows;  // painted rows of each bar
    int barWidth;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      // f = 0.1 → ceil(10) = 10 rows, half 5: rows 45..55; f = 1 covers all 100 rows.
      {"below min, at max", {-1, 2}, 2, 0, 100, 100, 2, {11, 100}, 45},
      {"above max is the tallest", {5, 1}, 2, 0, 100, 100, 2, {100, 55}, 45},
      {"max not above min", {1, 2, 3}, 1, 1, 90, 100, 3, {11, 11, 11}, 25},
      {"not a number", {nan, 0}, 1, 0, 60, 100, 2, {11, 11}, 25},
      // count not a multiple of the bars: still exactly 4 bars, values 0, 1, 3, 5 of 7.
      {"uneven count", {0, 10, 10, 0, 10, 0, 10}, 10, 0, 80, 20, 4, {3, 21, 3, 3}, 15},
      // fewer values than bars: each value spans the bars that fall on it.
      {"fewer values than bars", {0, 10}, 10, 0, 60, 20, 6, {3, 3, 3, 21, 21, 21}, 5},
      // ceil(10 / 5) - 5 < 1: bars stay one column wide and what does not fit is left out.
      {"narrow picture", {10, 10, 10, 10, 10}, 10, 0, 10, 4, 5, {5, 5}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::PixelTexture picture =
        Waveform::draw(c.values, c.max, c.min, {c.width, c.height, c.barCount, kBar});
    ASSERT_EQ(picture.width(), c.width);
    ASSERT_EQ(picture.height(), c.height);
    EXPECT_EQ(Waveform::barWidth(c.width, c.barCount), c.barWidth);
    const std::vector<Bar> bars = barsOf(picture);
    ASSERT_EQ(bars.size(), c.rows.size());
    for (std::size_t k = 0; k < bars.size(); ++k) {
      EXPECT_EQ(bars[k].left, static_cast<int>(k) * (c.barWidth + 4)) << "bar " << k;
      EXPECT_EQ(bars[k].columns, c.barWidth) << "bar " << k;
      EXPECT_EQ(bars[k].rows, std::min(c.rows[k], c.height)) << "bar " << k;
    }
    // Everything else stays fully transparent.
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const platform::Color p = picture.pixel(x, y);
        ASSERT_TRUE(p == kBar || p == (platform::Color{0, 0, 0, 0})) << x << "," << y;
      }
    }
  }
}

TEST(Waveform, NoValuesGiveATransparentPictureOfTheSize) {
  const platform::PixelTexture picture = Waveform::draw({}, 1, 0, {30, 8, 5, kBar});
  EXPECT_EQ(picture.width(), 30);
  EXPECT_EQ(picture.height(), 8);
  EXPECT_TRUE(picture.isFlat());
  EXPECT_EQ(picture.pixel(0, 0).a, 0);
}

}  // namespace
}  // namespace dojo::content
