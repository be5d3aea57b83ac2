// The figures a custom track is known by, derived from its analysis: the most frequent beat tempo
// and the loudness (mean, quietest, loudest) of the All band's smoothed magnitudes.
#pragma once

#include <span>

#include "analysis/AnalysisData.h"
#include "analysis/Beat.h"
#include "analysis/ReadOnlyMap.h"

namespace dojo::analysis {

struct Loudness {
  float avg = 0;
  float min = 0;
  float max = 0;
};

// The tempo met most often along the beat grid; on a tie the one reached first; 0 with no beats.
float mostFrequentBpm(const ReadOnlyMap<int, Beat>& beats);

// Mean, minimum and maximum of the values; all 0 when there are none (never a division by 0).
Loudness loudnessOf(std::span<const float> values);
// Of the band's smoothed magnitudes over the track's first `totalFrames` frames (the lists may
// run longer while an analysis is reused).
Loudness loudnessOf(const AnalysisData& band, int totalFrames);

}  // namespace dojo::analysis
