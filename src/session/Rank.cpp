/*
 * Finds the rank by a linear search through the thresholds, which are computed at compile time.
 */
#include "session/Rank.h"

namespace dojo::session {

RankProgress rankOf(int exp) {
  static constexpr auto thresholds = rankThresholds();
  for (int k = 0; k < rankThresholdCount; ++k) {
    if (exp < thresholds[k]) {
      const int previous = k == 0 ? 0 : thresholds[k - 1];
      // Experience 60 lies between 50 and 110 and gives rank 2 with 10 of 60.
      return {k + 1, exp - previous, thresholds[k] - previous};
    }
  }
  return {};
}

int playerRank(int exp) {
  const RankProgress progress = rankOf(exp);
  return progress.expForRank == 0 ? topRank : progress.rank;
}

}  // namespace dojo::session
