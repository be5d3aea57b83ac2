/*
 * Reduces a finished beat grid and a band's smoothed magnitudes to a few summary numbers, each in
 * a single pass.
 */
#include "analysis/TrackFigures.h"

#include <algorithm>
#include <map>

namespace dojo::analysis {

float mostFrequentBpm(const ReadOnlyMap<int, Beat>& beats) {
  // Keyed by the exact float, so tempos that differ in the last bit are counted apart.
  std::map<float, int> votes;
  int best = 0;
  float bpm = 0;
  for (const auto& [index, beat] : beats) {
    // Only a strictly higher count replaces the choice: the earlier tempo wins a tie.
    if (++votes[beat.bpm] > best) {
      best = votes[beat.bpm];
      bpm = beat.bpm;
    }
  }
  return bpm;
}

Loudness loudnessOf(std::span<const float> values) {
  if (values.empty()) return {};
  // Summed in double so that long tracks lose less precision.
  double sum = 0;
  Loudness loudness{0, values[0], values[0]};
  for (const float v : values) {
    sum += v;
    loudness.min = std::min(loudness.min, v);
    loudness.max = std::max(loudness.max, v);
  }
  loudness.avg = static_cast<float>(sum / static_cast<double>(values.size()));
  return loudness;
}

Loudness loudnessOf(const AnalysisData& band, int totalFrames) {
  const std::span<const float> values = band.magnitudeSmooth.span();
  // A negative totalFrames is raised to 0 before the cast, which would otherwise make it huge and
  // select the whole list.
  return loudnessOf(
      values.first(std::min(values.size(), static_cast<std::size_t>(std::max(totalFrames, 0)))));
}

}  // namespace dojo::analysis
