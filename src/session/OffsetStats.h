// How close to the beat a run's actions came: the mean and spread of their offsets from the
// nearest beat, for the results. Pure, any thread.
#pragma once

#include <span>

#include "session/ActionTiming.h"

namespace dojo::session {

struct OffsetStats {
  int count = 0;       // actions measured
  float meanMs = 0;    // negative: early on the whole
  float spreadMs = 0;  // standard deviation around the mean
};

// Every action the gate judged counts, taken or refused: a refused press is still the player's
// timing. No actions give count 0 and zeros.
OffsetStats offsetStatsOf(std::span<const ActionTiming> actions);

}  // namespace dojo::session
