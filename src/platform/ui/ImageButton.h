// A button shaped by its picture: the pointer hits it only where the picture's alpha exceeds
// the threshold, so round or slanted buttons do not steal clicks in their transparent corners.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/Button.h"

namespace dojo::platform {

// The picture's alpha channel, row by row from the top, one byte per pixel (0..255).
struct AlphaMask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> alpha;
  bool readable() const;
};

class ImageButton : public Button {
 public:
  using Button::Button;

  float alphaHitThreshold = 0.1f;
  // The picture's pixels as stretched over the button's rectangle. Without a readable mask
  // the whole rectangle hits, and the first hit test says so in the log.
  std::optional<AlphaMask> alphaMask;

  bool hits(Point p) const override;

 private:
  mutable bool warned = false;
};

}  // namespace dojo::platform
