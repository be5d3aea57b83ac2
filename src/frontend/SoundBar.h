// One bar of the spectrum visualizer as it stands this frame. Plain record.
#pragma once

#include <string>

#include "platform/drawing/DrawList.h"
#include "platform/objects/Vec3.h"

namespace dojo::frontend {

struct SoundBar {
  std::string name;  // "SoundBar 1" …
  platform::Vec3 position;
  platform::Vec3 growth{0, 1, 0};  // unit direction its height grows in from `position`
  float width = 2;                 // body, world units
  float height = 1;                // body, world units (the only scale that changes)
  platform::Color color;
  platform::Color glowColor;
  float glowWidth = 1;
  bool glow = true;
  bool particles = true;
};

}  // namespace dojo::frontend
