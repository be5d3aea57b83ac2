/*
 * Samples a colour ramp by finding the first key at or past t and blending from the key before it.
 */
#include "platform/drawing/ColorGradient.h"

#include <algorithm>
#include <cmath>

namespace dojo::platform {

Color ColorGradient::evaluate(float t) const {
  if (keys.empty()) return {};
  t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
  if (t <= keys.front().at) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const GradientKey& a = keys[i - 1];
    const GradientKey& b = keys[i];
    // Between keys at 0.2 and 0.6, t = 0.3 blends by 0.25.
    if (t <= b.at) return b.at > a.at ? mix(a.color, b.color, (t - a.at) / (b.at - a.at)) : b.color;
  }
  return keys.back().color;
}

}  // namespace dojo::platform
