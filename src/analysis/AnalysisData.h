// The read-only face of one band's analysis: live views of its per-frame curves and onsets,
// handed to every consumer and to the cache. Whoever owns the lists (the band's OnsetAnalysis,
// or a loaded cache record) must outlive the views.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/ListView.h"
#include "analysis/Onset.h"
#include "analysis/ReadOnlyMap.h"

namespace dojo::analysis {

struct AnalysisData {
  std::string name;
  ListView<float> magnitude;        // band energy per frame
  ListView<float> flux;             // frame-to-frame rise of magnitude
  ListView<float> magnitudeSmooth;  // box-smoothed magnitude
  ListView<float> magnitudeAvg;     // midline between the envelopes through minima and maxima
  ReadOnlyMap<int, Onset> onsets;   // frame -> onset

  std::optional<Onset> GetOnset(int index) const {
    const Onset* onset = onsets.tryGet(index);
    return onset ? std::optional<Onset>(*onset) : std::nullopt;
  }
};

}  // namespace dojo::analysis
