// Colour stops over 0..1 that a colour-pulsing oscillator picks its colours from. Plain record.
#pragma once

#include <vector>

#include "platform/drawing/DrawList.h"

namespace dojo::combat {

struct ColorGradient {
  // Evenly spaced from 0 to 1; empty reads white.
  std::vector<platform::Color> stops;

  platform::Color at(float t) const;
};

}  // namespace dojo::combat
