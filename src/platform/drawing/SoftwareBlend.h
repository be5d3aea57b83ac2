// The blends the software renderer is slowest at, drawn by our own loops into a frame in memory:
// each gives the very pixels SDL's software renderer gives for the same draw (its arithmetic,
// divisions by 255 rounded down), only several times faster.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/drawing/DrawList.h"
#include "platform/drawing/PixelRows.h"
#include "platform/drawing/ScaledPicture.h"

namespace dojo::platform {

// x / 255 rounded down, for x up to 255 × 255.
constexpr unsigned div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// A rectangle of one translucent colour blended over the pixels, clipped to the writable part.
void blendFill(const PixelRows& frame, int x, int y, int w, int h, Color color);

// A rectangle of one colour written over the pixels as it stands (SDL's unblended fill), clipped
// to the writable part; argb as the frame holds a pixel.
void solidFill(const PixelRows& frame, int x, int y, int w, int h, std::uint32_t argb);

// A picture blended at x, y with its colour and alpha multiplied by tint (SDL's modulated blend);
// the picture must lie wholly inside the writable part.
void blendPicture(const PixelRows& frame, int x, int y, ScaledPicture& picture, Color tint);

// The pixels of source (not premultiplied, same places as the frame's) inside x..x+w × y..y+h laid
// over the frame as SDL's software blit of a picture with its own alpha lays them on this machine:
// each byte (s·a >> 8) + (d·(255 − a) >> 8), the alpha byte taking s = 255; clear pixels leave the
// frame as it is, opaque ones replace it. Clipped to the frame's writable part.
void blitOver(const PixelRows& frame, const PixelRows& source, int x, int y, int w, int h);

// An opaque picture copied at x, y (SDL's unblended copy); wholly inside the writable part.
void copyPicture(const PixelRows& frame, int x, int y, ScaledPicture& picture);

}  // namespace dojo::platform
