#include "session/TrackSelection.h"

namespace dojo::session {

void TrackSelection::keepAnalysis(const analysis::AnalysisData& band) {
  auto curves = std::make_shared<analysis::StoredAnalysis>();
  curves->name = band.name;
  curves->magnitude.assign(band.magnitude.begin(), band.magnitude.end());
  curves->flux.assign(band.flux.begin(), band.flux.end());
  curves->magnitudeSmooth.assign(band.magnitudeSmooth.begin(), band.magnitudeSmooth.end());
  curves->magnitudeAvg.assign(band.magnitudeAvg.begin(), band.magnitudeAvg.end());
  curves->onsets.reserve(band.onsets.count());
  for (const auto& [frame, onset] : band.onsets) curves->onsets.insertOrAssign(frame, onset);
  analysis = curves->data();
  analysisCurves = std::move(curves);
}

}  // namespace dojo::session
