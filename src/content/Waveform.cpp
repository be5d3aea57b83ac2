/*
 * Samples one magnitude per bar, has barFraction scale it to a share of the height, and fills the
 * bar's columns around the middle row. barWidth is worked out once, before the loop, and also sets
 * the step from bar to bar.
 */
#include "content/Waveform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dojo::content {

float Waveform::barFraction(float value, float max, float min) {
  // Negated so that a NaN bound ends here as well.
  if (!(max > min)) return 0.1f;
  const float f = (value - min) / (max - min);
  // NaN fails the comparison too and gets the shortest bar.
  if (!(f >= 0)) return 0.1f;
  return std::min(f, 1.0f) * 0.9f + 0.1f;
}

int Waveform::barWidth(int width, int bars) {
  bars = std::max(1, bars);
  // Rounds up: 605 columns for 60 bars give 11 per bar, so 6 are drawn.
  const int perBar = (std::max(0, width) + bars - 1) / bars;
  return std::max(1, perBar - 5);
}

platform::PixelTexture Waveform::draw(std::span<const float> magnitude, float max, float min,
                                      const WaveformStyle& style) {
  const int width = std::max(0, style.width);
  const int height = std::max(0, style.height);
  platform::PixelTexture picture(width, height);
  if (magnitude.empty() || picture.empty()) return picture;
  const int bars = std::max(1, style.bars);
  const int barColumns = barWidth(width, bars);
  const int middle = height / 2;
  const auto count = static_cast<std::uint64_t>(magnitude.size());
  for (int k = 0; k < bars; ++k) {
    // Multiplying before dividing spreads the values evenly: 3 values over 6 bars give indexes 0,
    // 0, 1, 1, 2, 2.
    const auto index =
        static_cast<std::size_t>(static_cast<std::uint64_t>(k) * count / static_cast<std::uint64_t>(bars));
    const float f = barFraction(magnitude[index], max, min);
    const int barHeight = static_cast<int>(std::ceil(f * static_cast<float>(height)));
    const int half = barHeight / 2;
    const int top = std::max(0, middle - half);
    // At height 120 a full bar would reach row 120, one past the last, hence the clamp.
    const int bottom = std::min(height - 1, middle + half);
    const int left = k * (barColumns + 4);
    for (int x = left; x < left + barColumns && x < width; ++x) {
      for (int y = top; y <= bottom; ++y) picture.setPixel(x, y, style.colour);
    }
  }
  return picture;
}

}  // namespace dojo::content
