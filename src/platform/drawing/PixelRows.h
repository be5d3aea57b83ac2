// A frame's pixels in memory for the blends drawn by our own loops: 32-bit ARGB words, rows
// `stride` words apart, and the rectangle that may be written (the current clip).
#pragma once

#include <cstdint>

namespace dojo::platform {

struct PixelRows {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;

  // Whether x..x+w × y..y+h lies wholly inside the writable rectangle.
  bool holds(int x, int y, int w, int h) const {
    return x >= clipX && y >= clipY && x + w <= clipX + clipW && y + h <= clipY + clipH;
  }
};

}  // namespace dojo::platform
