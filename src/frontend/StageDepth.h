// How the stage recedes behind the fighter's plane: the screen row of the horizon, how far the
// eye stands before that plane (world units: a prop at depth z is drawn focal / (focal + z) as
// large and as far from the picture's centre), and where the arena stands. Plain record.
#pragma once

#include "platform/objects/Vec3.h"

namespace dojo::frontend {

struct StageDepth {
  float horizonY = 0;  // screen pixels
  float focal = 0;     // above 0
  // The arena's origin in the world: props stand at origin + their local position.
  platform::Vec3 origin{0, 15, 53};
};

}  // namespace dojo::frontend
