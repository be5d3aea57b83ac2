/*
 * Sorts an action by its offset after rounding, so the verdict agrees with the number shown.
 */
#include "session/TimingVerdict.h"

#include <cmath>
#include <cstdlib>

namespace dojo::session {

int offsetMilliseconds(const ActionTiming& action) {
  return static_cast<int>(std::lround(action.offsetSeconds * 1000));
}

TimingVerdict verdictOf(const ActionTiming& action, float offBeatMs) {
  const int ms = offsetMilliseconds(action);
  // With a limit of 120, 120.4 ms rounds to 120 and still passes.
  if (!action.accepted || static_cast<float>(std::abs(ms)) > offBeatMs) return TimingVerdict::OffBeat;
  if (ms == 0) return TimingVerdict::OnBeat;
  return ms < 0 ? TimingVerdict::Early : TimingVerdict::Late;
}

}  // namespace dojo::session
