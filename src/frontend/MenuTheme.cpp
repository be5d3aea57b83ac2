/*
 * Blends two colours channel by channel, alpha included; t is held to 0 … 1, and infinity or NaN
 * yields the first colour.
 */
#include "frontend/MenuTheme.h"

#include <algorithm>
#include <cmath>

namespace dojo::frontend {

platform::Color mix(platform::Color a, platform::Color b, float t) {
  t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
  auto channel = [t](std::uint8_t from, std::uint8_t to) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

}  // namespace dojo::frontend
