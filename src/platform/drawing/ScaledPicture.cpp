/*
 * Samples a source rectangle to its destination size once, recording the runs of visible pixels,
 * and then derives blend-ready bytes for one tint at a time. prepare has to run before readyRow or
 * inverseRow is read. Rows that repeat a source row are looked up through firstAlike_, so the work
 * is done for the first of them only.
 */
#include "platform/drawing/ScaledPicture.h"

#include <algorithm>
#include <cstring>

#include "platform/drawing/SoftwareBlend.h"

namespace dojo::platform {

ScaledPicture::ScaledPicture(const PixelTexture& picture, int sx, int sy, int sw, int sh, int width,
                             int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  // An empty request becomes a 0 by 0 picture without runs, which also keeps the divisions below
  // from dividing by zero.
  if (width_ == 0 || height_ == 0 || sw <= 0 || sh <= 0) {
    width_ = height_ = 0;
    return;
  }
  bytes_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  // Steps are 16.16 fixed point: 4 source pixels over a width of 8 step by 0.5 from 0.25, giving
  // columns 0, 0, 1, 1, 2, 2, 3, 3. Rounding the step down keeps the last sample inside the source
  // rectangle.
  const auto incX = static_cast<std::uint32_t>((static_cast<std::uint64_t>(sw) << 16) / width_);
  const auto incY = static_cast<std::uint32_t>((static_cast<std::uint64_t>(sh) << 16) / height_);
  std::vector<std::size_t> columns(static_cast<std::size_t>(width_));
  sourceColumns_.resize(columns.size());
  std::uint32_t posX = incX / 2;
  for (std::size_t x = 0; x < columns.size(); ++x, posX += incX) {
    sourceColumns_[x] = sx + static_cast<int>(posX >> 16);
    columns[x] = static_cast<std::size_t>(sourceColumns_[x]) * 4;
  }
  sourceRows_.resize(static_cast<std::size_t>(height_));
  firstAlike_.resize(static_cast<std::size_t>(height_));
  const auto sourceStride = static_cast<std::size_t>(picture.width()) * 4;
  std::uint32_t posY = incY / 2;
  for (int y = 0; y < height_; ++y, posY += incY) {
    sourceRows_[static_cast<std::size_t>(y)] = sy + static_cast<int>(posY >> 16);
    // Passes on the first row's index rather than the previous row's: source rows 5, 5, 5, 6 give
    // 0, 0, 0, 3.
    firstAlike_[static_cast<std::size_t>(y)] =
        y > 0 && sourceRows_[static_cast<std::size_t>(y)] == sourceRows_[static_cast<std::size_t>(y) - 1]
            ? firstAlike_[static_cast<std::size_t>(y) - 1]
            : y;
    const std::uint8_t* row =
        picture.bytes().data() + static_cast<std::size_t>(sy + static_cast<int>(posY >> 16)) * sourceStride;
    std::uint8_t* out = bytes_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
    int runStart = -1;
    for (int x = 0; x < width_; ++x) {
      std::memcpy(out + static_cast<std::size_t>(x) * 4, row + columns[static_cast<std::size_t>(x)], 4);
      const bool clear = out[static_cast<std::size_t>(x) * 4 + 3] == 0;
      if (!clear && runStart < 0) runStart = x;
      if (clear && runStart >= 0) {
        runs_.push_back({y, runStart, x - runStart});
        runStart = -1;
      }
    }
    // Closes a run that reaches the right edge, where no clear pixel follows to end it.
    if (runStart >= 0) runs_.push_back({y, runStart, width_ - runStart});
  }
}

void ScaledPicture::prepare(Color tint) {
  // The tint is a sufficient key because the sampled bytes do not change after construction.
  if (preparedFor_ == tint) return;
  preparedFor_ = tint;
  ready_.resize(bytes_.size());
  inverse_.resize(bytes_.size());
  const auto rowBytes = static_cast<std::size_t>(width_) * 4;
  for (std::size_t y = 0; y < sourceRows_.size(); ++y) {
    const std::size_t start = y * rowBytes;
    // A repeated row's own slot is left unfilled; preparedAt points its readers to the first row's
    // slot.
    if (firstAlike_[y] != static_cast<int>(y)) continue;
    for (std::size_t x = 0; x < sourceColumns_.size(); ++x) {
      const std::size_t i = start + x * 4;
      // Same source column in the same row, so the neighbour just finished holds the identical
      // result.
      if (x > 0 && sourceColumns_[x] == sourceColumns_[x - 1]) {
        std::memcpy(&ready_[i], &ready_[i - 4], 4);
        std::memcpy(&inverse_[i], &inverse_[i - 4], 4);
        continue;
      }
      const unsigned a = div255(bytes_[i + 3] * unsigned{tint.a});
      // Tinted first, then premultiplied by the combined alpha, with div255 after each product to
      // return to byte range. Red and blue trade places between bytes_ and ready_.
      ready_[i] = static_cast<std::uint8_t>(div255(div255(bytes_[i + 2] * unsigned{tint.b}) * a));
      ready_[i + 1] = static_cast<std::uint8_t>(div255(div255(bytes_[i + 1] * unsigned{tint.g}) * a));
      ready_[i + 2] = static_cast<std::uint8_t>(div255(div255(bytes_[i] * unsigned{tint.r}) * a));
      ready_[i + 3] = static_cast<std::uint8_t>(a);
      std::memset(&inverse_[i], static_cast<int>(255 - a), 4);
    }
  }
}

}  // namespace dojo::platform
