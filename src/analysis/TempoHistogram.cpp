/*
 * Folds peak gaps into one octave of periods and counts them there.
 */
#include "analysis/TempoHistogram.h"

#include <algorithm>
#include <cstddef>

namespace dojo::analysis {

int TempoHistogram::FoldGap(int gap) {
  // Also keeps 0 out of the doubling loop, which would never end. A gap of 11 becomes 88, and 200
  // becomes 50.
  if (gap <= 3) return 0;
  while (gap < kMinPeriod) gap *= 2;
  while (gap > kMaxPeriod) gap /= 2;
  return gap;
}

void TempoHistogram::Vote(std::span<const int> peaks) {
  for (std::size_t i = 1; i < peaks.size(); ++i) {
    const int period = FoldGap(peaks[i] - peaks[i - 1]);
    if (period != 0) votes_[period] += 1.0f;
  }
}

int TempoHistogram::Best() const {
  int best = 1;
  for (int p = 2; p <= kMaxPeriod; ++p) {
    if (votes_[p] > votes_[best]) best = p;
  }
  return best;
}

void TempoHistogram::Compress(int period) {
  if (votes_[period] <= 15.0f) return;
  // Counts of 16, 10 and 5 become 7, 3 and 0.
  for (float& v : votes_) v = std::clamp(v - 7.0f, 0.0f, 7.0f);
}

}  // namespace dojo::analysis
