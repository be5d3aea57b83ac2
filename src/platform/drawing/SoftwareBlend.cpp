#include "platform/drawing/SoftwareBlend.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dojo::platform {

namespace {

// bytes[i] = ready[i] + bytes[i] × inverse[i] / 255: one blend over a run of premultiplied pixels,
// byte by byte in 16-bit steps so the compiler does many at once.
void blendBytes(std::uint8_t* bytes, const std::uint8_t* ready, const std::uint8_t* inverse,
                std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const auto x = static_cast<std::uint16_t>(inverse[i] * bytes[i]);
    bytes[i] = static_cast<std::uint8_t>(ready[i] + ((x + 1 + (x >> 8)) >> 8));
  }
}

}  // namespace

void blendFill(const PixelRows& frame, int x, int y, int w, int h, Color color) {
  const int x0 = std::max(x, frame.clipX);
  const int y0 = std::max(y, frame.clipY);
  const int x1 = std::min(x + w, frame.clipX + frame.clipW);
  const int y1 = std::min(y + h, frame.clipY + frame.clipH);
  if (x0 >= x1 || y0 >= y1 || color.a == 0) return;
  const unsigned a = color.a;
  const auto count = static_cast<std::size_t>(x1 - x0) * 4;
  // The colour premultiplied by its alpha, in the frame's byte order (B G R A).
  const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(div255(color.b * a)),
                                 static_cast<std::uint8_t>(div255(color.g * a)),
                                 static_cast<std::uint8_t>(div255(color.r * a)), color.a};
  std::vector<std::uint8_t> ready(count);
  for (std::size_t i = 0; i < count; ++i) ready[i] = pixel[i % 4];
  const std::vector<std::uint8_t> inverse(count, static_cast<std::uint8_t>(255 - a));
  for (int row = y0; row < y1; ++row) {
    auto* p =
        reinterpret_cast<std::uint8_t*>(frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride + x0);
    blendBytes(p, ready.data(), inverse.data(), count);
  }
}

void blendPicture(const PixelRows& frame, int x, int y, ScaledPicture& picture, Color tint) {
  picture.prepare(tint);
  const auto width = static_cast<std::size_t>(picture.width());
  for (const ScaledPicture::Run& run : picture.runs()) {
    auto* p = reinterpret_cast<std::uint8_t*>(
        frame.pixels + static_cast<std::ptrdiff_t>(y + run.row) * frame.stride + x + run.from);
    const std::size_t at =
        (static_cast<std::size_t>(run.row) * width + static_cast<std::size_t>(run.from)) * 4;
    blendBytes(p, picture.ready().data() + at, picture.inverse().data() + at,
               static_cast<std::size_t>(run.count) * 4);
  }
}

void copyPicture(const PixelRows& frame, int x, int y, ScaledPicture& picture) {
  picture.prepare({255, 255, 255, 255});
  const auto rowBytes = static_cast<std::size_t>(picture.width()) * 4;
  for (int row = 0; row < picture.height(); ++row)
    std::memcpy(frame.pixels + static_cast<std::ptrdiff_t>(y + row) * frame.stride + x,
                picture.ready().data() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
}

}  // namespace dojo::platform
