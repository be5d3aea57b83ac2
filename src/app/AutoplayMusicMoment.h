// What the music showed at one autoplay moment: the director's beat pulse and the stage's bars
// (heights, bass hits so far, live particles). Plain record, with the lookup that fills it and
// the JSON keys it adds to a moment.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <vector>

namespace dojo::platform {
class Scene;
}

namespace dojo::app {

struct AutoplayMusicMoment {
  float beatPulse = 0;
  std::vector<float> bars;  // heights, in bar order
  int bassHits = 0;
  std::size_t particles = 0;
};

// From the scene's "StageBars" and the level director; empty where either is absent.
AutoplayMusicMoment musicMomentOf(const platform::Scene& scene);

// "beatPulse", "bars", "bassHits", "particles".
void addMusicKeys(nlohmann::ordered_json& moment, const AutoplayMusicMoment& music);

}  // namespace dojo::app
