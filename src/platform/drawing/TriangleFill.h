// One triangle written into a frame in memory by the software renderer's own rule (corners in
// half pixels, pixel middles tested against the three edges, the top-left rule on the edges, only
// inside the corners' box, corner colours weighted by the edges' values and rounded down), row by
// row as spans instead of pixel by pixel.
#pragma once

#include <cstdint>

#include "platform/drawing/DrawList.h"
#include "platform/drawing/PixelRows.h"
#include "platform/drawing/RowExtents.h"

namespace dojo::platform {

// A corner in SDL's fixed point: the truncated pixel coordinate times two.
struct HalfPixelPoint {
  int x = 0, y = 0;
};

// Writes argb over every pixel of the triangle within the writable part (no blending); each row's
// written pixels are noted in touched when given.
void fillTriangle(const PixelRows& frame, HalfPixelPoint a, HalfPixelPoint b, HalfPixelPoint c,
                  std::uint32_t argb, RowExtents* touched = nullptr);
// The same with a colour at each corner blended across (no blending with the frame).
void fillTriangle(const PixelRows& frame, HalfPixelPoint a, HalfPixelPoint b, HalfPixelPoint c, Color ca,
                  Color cb, Color cc, RowExtents* touched = nullptr);

}  // namespace dojo::platform
