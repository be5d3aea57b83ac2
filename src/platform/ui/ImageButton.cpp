/*
 * Narrows the button's rectangular hit test to its picture, by scaling the point to a mask pixel
 * and comparing that pixel's alpha with the threshold.
 */
#include "platform/ui/ImageButton.h"

#include <algorithm>

#include "platform/helpers/Log.h"

namespace dojo::platform {

// The size check is what keeps the row and column lookup in hits within the array.
bool AlphaMask::readable() const {
  return width > 0 && height > 0 &&
         alpha.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

bool ImageButton::hits(Point p) const {
  if (!Button::hits(p)) return false;
  if (!alphaMask || !alphaMask->readable()) {
    if (!warned) {
      warned = true;
      log::error("This script need an Image with a readbale Texture2D to work.");
    }
    return true;
  }
  const Rect r = screenRect();
  // A point 100 pixels into a 200-pixel button with a 50-pixel mask reads column 25; the clamp
  // keeps a point on the far edge in the last column.
  const int column = std::clamp(static_cast<int>((p.x - r.x) / r.w * static_cast<float>(alphaMask->width)), 0,
                                alphaMask->width - 1);
  const int row = std::clamp(static_cast<int>((p.y - r.y) / r.h * static_cast<float>(alphaMask->height)), 0,
                             alphaMask->height - 1);
  const auto value =
      alphaMask->alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(alphaMask->width) +
                       static_cast<std::size_t>(column)];
  return static_cast<float>(value) / 255.0f > alphaHitThreshold;
}

}  // namespace dojo::platform
