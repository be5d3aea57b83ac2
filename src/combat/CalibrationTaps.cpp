/*
 * Folds tap times onto the beat and computes the statistics that are stored from them.
 */
#include "combat/CalibrationTaps.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace dojo::combat {

int beatPeriodMs(float bpm) {
  // Written as a negation so that NaN is refused too.
  if (!(bpm > 0) || !std::isfinite(bpm)) return 1;
  return std::max(1, static_cast<int>(std::ceil(60000.0 / bpm)));
}

std::optional<double> tapOffsetMs(double ms, int periodMs) {
  if (!(ms > periodMs)) return std::nullopt;
  // With a period of 500, a tap at 1100 gives 100 (late) and one at 1400 gives 400, which becomes
  // -100 (early).
  double offset = std::fmod(ms, static_cast<double>(periodMs));
  // Past half a beat the tap belongs to the next beat: it came early.
  if (offset > periodMs / 2) offset -= periodMs;
  return offset;
}

double meanOf(const std::vector<double>& samples) {
  if (samples.empty()) return 0;
  return std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
}

double tapSpreadOf(const std::vector<double>& samples) {
  // Three samples mean two taps after the start sample, which keeps the divisor below at 1 or
  // more.
  if (samples.size() < 3) return 0;
  const std::vector<double> taps(samples.begin() + 1, samples.end());
  const double mean = meanOf(taps);
  double squares = 0;
  for (double tap : taps) squares += (tap - mean) * (tap - mean);
  return std::sqrt(squares / static_cast<double>(taps.size() - 1));
}

double storedDelayOf(const std::vector<double>& samples) { return std::max(0.0, meanOf(samples)); }

}  // namespace dojo::combat
