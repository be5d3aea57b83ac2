/*
 * Fills a selection with its own copy of an analysis and with the loudness figures, which it also
 * logs.
 */
#include "session/TrackSelection.h"

#include "platform/helpers/Log.h"
#include "platform/xml/XmlValues.h"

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
  // The views are taken once the curves are full, since later growth could move the values, and
  // before the move below empties the pointer. An earlier analysis is replaced here while its
  // curves are still held.
  analysis = curves->data();
  analysisCurves = std::move(curves);
}

void TrackSelection::keepLoudness(const analysis::Loudness& loudness) {
  using platform::xml::formatFloat;
  platform::log::info("-----Avg magnitude: " + formatFloat(loudness.avg) + " -----");
  platform::log::info("-----Min mag: " + formatFloat(loudness.min) + " -----");
  platform::log::info("-----Max mag: " + formatFloat(loudness.max) + " -----");
  avgMagnitude = loudness.avg;
  minMagnitude = loudness.min;
  maxMagnitude = loudness.max;
}

}  // namespace dojo::session
