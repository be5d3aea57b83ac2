// The player's rank from total experience: 99 thresholds 50, 110, 170, 260, ... 145610, each
// step 30 × k larger than the last. Used by the results, the menus that unlock by rank and
// tournament eligibility. Pure, any thread.
#pragma once

#include <array>

namespace dojo::session {

struct RankProgress {
  int rank = 0;
  int expInRank = 0;   // experience gained since the rank was reached
  int expForRank = 0;  // experience between this rank and the next
  friend bool operator==(const RankProgress&, const RankProgress&) = default;
};

inline constexpr int rankThresholdCount = 99;

constexpr std::array<int, rankThresholdCount> rankThresholds() {
  std::array<int, rankThresholdCount> thresholds{};
  thresholds[0] = 50;
  thresholds[1] = 110;
  for (int k = 2; k < rankThresholdCount; ++k) thresholds[k] = thresholds[k - 1] + 30 * k;
  return thresholds;
}

// Rank k + 1 for the first threshold k above exp. At or above the last threshold the rule
// gives rank 0 with 0 of 0.
RankProgress rankOf(int exp);

// Experience at or past the last threshold is this rank, the top one.
inline constexpr int topRank = rankThresholdCount + 1;
// The rank the player holds: rankOf's, and the top rank past the last threshold.
int playerRank(int exp);

}  // namespace dojo::session
