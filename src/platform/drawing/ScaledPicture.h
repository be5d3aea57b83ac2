// A picture sampled to one destination size as SDL's nearest scaling samples it (16.16 steps
// from the middle of the first step), kept with each row's runs of pixels that are not fully
// transparent, so a blend can pass over the clear parts; and, for the last tint it was drawn
// with, its pixels tinted and premultiplied, ready to blend.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/drawing/PixelTexture.h"

namespace dojo::platform {

class ScaledPicture {
 public:
  struct Run {
    int row = 0;
    int from = 0;  // first pixel of the run
    int count = 0;
  };

  ScaledPicture() = default;
  // The source rectangle sx, sy, sw, sh of picture (inside it) sampled to width × height.
  ScaledPicture(const PixelTexture& picture, int sx, int sy, int sw, int sh, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // R G B A bytes, width × 4 a row.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  const std::vector<Run>& runs() const { return runs_; }

  // Makes readyRow() and inverseRow() hold the pixels with colour and alpha multiplied by tint as
  // SDL's modulated blend multiplies them, in the frame's byte order (B G R A); again only for a
  // new tint.
  void prepare(Color tint);
  // Row y of the prepared pixels, width × 4 bytes. Rows sampled from the same source row one after
  // another are prepared once and share their bytes.
  const std::uint8_t* readyRow(int y) const { return ready_.data() + preparedAt(y); }
  // 255 − the ready alpha, on each of a pixel's four bytes.
  const std::uint8_t* inverseRow(int y) const { return inverse_.data() + preparedAt(y); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
  std::vector<Run> runs_;
  // Which source row each row samples and which source column each column does: a pixel
  // sampled again is tinted once.
  std::size_t preparedAt(int y) const {
    return static_cast<std::size_t>(firstAlike_[static_cast<std::size_t>(y)]) *
           static_cast<std::size_t>(width_) * 4;
  }

  std::vector<int> sourceRows_;
  std::vector<int> firstAlike_;  // per row: the first of the rows before it sampling its source row
  std::vector<int> sourceColumns_;
  std::optional<Color> preparedFor_;
  std::vector<std::uint8_t> ready_;
  std::vector<std::uint8_t> inverse_;
};

}  // namespace dojo::platform
