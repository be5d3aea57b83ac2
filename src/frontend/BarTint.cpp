/*
 * Works out the tint and the column scale for one marked bar.
 */
#include "frontend/BarTint.h"

#include <algorithm>
#include <cmath>

namespace dojo::frontend {

void BarTint::setColor(platform::Color color, float opacity, int index) {
  index_ = index;
  const float o = std::isfinite(opacity) ? std::clamp(opacity * 0.01f, 0.0f, 1.0f) : 0.0f;
  auto channel = [](float unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255));
  };
  // At opacity 50, o is 0.5: a red of 200 becomes 100, while an alpha of 0 rises to 128.
  tint_ = {channel(color.r / 255.0f * o), channel(color.g / 255.0f * o), channel(color.b / 255.0f * o),
           channel((color.a / 255.0f - 1) * o + 1)};
  scale_ = {0.5f, 10, 0.5f};
}

}  // namespace dojo::frontend
