// The track a level plays, as the menus chose it: replaced as a whole when another is selected.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analysis/AnalysisCache.h"
#include "analysis/AnalysisData.h"
#include "analysis/TrackFigures.h"

namespace dojo::platform {
struct AudioClip;
}

namespace dojo::session {

struct TrackSelection {
  std::shared_ptr<const platform::AudioClip> clip;
  // Catalogue levels: from the level entry; custom tracks: the most frequent analysed tempo.
  float bpm = 0;
  std::string cover;  // sprite resource shown while the level prepares; empty for none
  // The All-band analysis of a custom track: views into `analysisCurves`, a copy the selection
  // owns (the menu's analyzer that made it is gone once the fight's scene loads).
  std::optional<analysis::AnalysisData> analysis;
  std::shared_ptr<const analysis::StoredAnalysis> analysisCurves;
  // Mean, minimum and maximum of that analysis's magnitudeSmooth values.
  float avgMagnitude = 0;
  float minMagnitude = 0;
  float maxMagnitude = 0;

  // Keeps a copy of the band's curves and onsets and views them as `analysis`.
  void keepAnalysis(const analysis::AnalysisData& band);
  // Takes the analysis's loudness figures and writes them to the log.
  void keepLoudness(const analysis::Loudness& loudness);
};

}  // namespace dojo::session
