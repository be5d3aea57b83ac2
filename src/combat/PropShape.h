// One filled piece of a prop's picture in prop units (x right, y up, the prop's foot at 0, 0):
// a convex polygon with a colour per corner, or a disc. Plain record.
#pragma once

#include <vector>

#include "platform/drawing/DrawList.h"
#include "platform/drawing/Vec2.h"

namespace dojo::combat {

struct PropShape {
  std::vector<platform::Vec2> points;   // a convex polygon, 3 corners or more; empty: a disc
  std::vector<platform::Color> colors;  // one per corner, or one for all
  platform::Vec2 centre;                // the disc's
  float radius = 0;
};

}  // namespace dojo::combat
