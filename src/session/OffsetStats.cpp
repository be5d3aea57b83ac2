/*
 * Takes the mean in a first pass and the squared deviations from it in a second, in double, and
 * converts to milliseconds last.
 */
#include "session/OffsetStats.h"

#include <cmath>

namespace dojo::session {

OffsetStats offsetStatsOf(std::span<const ActionTiming> actions) {
  OffsetStats stats;
  if (actions.empty()) return stats;
  double sum = 0;
  for (const ActionTiming& action : actions) sum += action.offsetSeconds;
  const double mean = sum / static_cast<double>(actions.size());
  double squares = 0;
  for (const ActionTiming& action : actions)
    squares += (action.offsetSeconds - mean) * (action.offsetSeconds - mean);
  stats.count = static_cast<int>(actions.size());
  stats.meanMs = static_cast<float>(mean * 1000);
  // Divides by the count itself, so a single action has spread 0. Offsets of -0.01 and 0.03 s give
  // mean 10 and spread 20.
  stats.spreadMs = static_cast<float>(std::sqrt(squares / static_cast<double>(actions.size())) * 1000);
  return stats;
}

}  // namespace dojo::session
