// The waveform preview of a custom track: one bar per slice of the track, its height the
// slice's magnitude between the track's quietest and loudest, centred on the middle row.
#pragma once

#include <span>

#include "content/WaveformStyle.h"
#include "platform/drawing/PixelTexture.h"

namespace dojo::content {

class Waveform {
 public:
  // Exactly style.bars bars, each barWidth = max(1, ceil(width / bars) - 5) columns followed by
  // 4 transparent ones. Bar k shows the value at k × count / bars, so a track with fewer values
  // than bars repeats them rather than leaving the right side blank. A value below `min` (or
  // not a number, or any value when max ≤ min) gives the shortest bar, 10% of the height; one at
  // or above `max` covers the whole height. No values: a transparent picture.
  static platform::PixelTexture draw(std::span<const float> magnitude, float max, float min,
                                     const WaveformStyle& style);

  // The bar's share of the height, 0.1 .. 1.
  static float barFraction(float value, float max, float min);
  static int barWidth(int width, int bars);
};

}  // namespace dojo::content
