// One placed copy of a prop template in a band: where the band put it, the pose its oscillators
// move, and the oscillators. Plain record.
#pragma once

#include <string>
#include <vector>

#include "combat/BeatOscillator.h"
#include "combat/PropPose.h"
#include "combat/TimeOscillator.h"

namespace dojo::combat {

struct Prop {
  int templateIndex = 0;
  std::string name;  // the template's
  // Local position under the scenery as the band placed it; the pose starts there.
  platform::Vec3 placed;
  PropPose pose;
  std::vector<BeatOscillator> beat;
  std::vector<TimeOscillator> time;
};

}  // namespace dojo::combat
