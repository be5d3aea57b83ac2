// The track a level plays, as the menus chose it: replaced as a whole when another is selected.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analysis/AnalysisData.h"

namespace dojo::platform {
struct AudioClip;
}

namespace dojo::session {

struct TrackSelection {
  std::shared_ptr<const platform::AudioClip> clip;
  // Catalogue levels: from the level entry; custom tracks: the most frequent analysed tempo.
  float bpm = 0;
  std::string cover;  // sprite resource shown while the level prepares; empty for none
  // The All-band analysis of a custom track; its owner keeps the viewed lists alive.
  std::optional<analysis::AnalysisData> analysis;
  // Mean, minimum and maximum of that analysis's magnitudeSmooth values.
  float avgMagnitude = 0;
  float minMagnitude = 0;
  float maxMagnitude = 0;
};

}  // namespace dojo::session
