// How a spectrum visualizer's bars look, apart from their behaviour: colours, width and glow, so
// a stage can style its bars (each arena fills one). Plain record; the defaults are the
// visualizer's own.
#pragma once

#include <vector>

#include "platform/drawing/ColorGradient.h"
#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

struct BarLook {
  float barWidth = 2;
  bool cycleColors = true;
  std::vector<platform::Color> colors{
      {255, 80, 80, 255}, {255, 200, 60, 255}, {80, 220, 140, 255}, {90, 140, 255, 255}};
  float colorInterval = 3;   // seconds a colour holds
  float colorBlendTime = 2;  // seconds to blend into the next
  bool useGradient = false;
  platform::ColorGradient gradient;
  platform::Color bassParticleColor{255, 255, 255, 255};
  float glowHeight = 0.5f;
  float glowAlpha = 0.3f;
};

}  // namespace dojo::frontend
