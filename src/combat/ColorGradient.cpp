/*
 * Finds the two stops around a position and mixes them.
 */
#include "combat/ColorGradient.h"

#include <algorithm>
#include <cmath>

namespace dojo::combat {

platform::Color ColorGradient::at(float t) const {
  if (stops.empty()) return {};
  if (stops.size() == 1) return stops.front();
  t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
  const float scaled = t * static_cast<float>(stops.size() - 1);
  // At t = 1 scaled is the last index; the cap keeps from + 1 valid, so four stops give from 2
  // with weight 1.
  const auto from = std::min(static_cast<std::size_t>(scaled), stops.size() - 2);
  return platform::mix(stops[from], stops[from + 1], scaled - static_cast<float>(from));
}

}  // namespace dojo::combat
