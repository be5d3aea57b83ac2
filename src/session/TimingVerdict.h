// How the timing feedback reads one action: early, on the beat, late, or off the beat. An action
// is off the beat when the gate refused it (it counted as a miss) or when it came further from
// the nearest beat than the designer's limit, even if the lenient gate took it. Pure.
#pragma once

#include "session/ActionTiming.h"

namespace dojo::session {

enum class TimingVerdict { Early, OnBeat, Late, OffBeat };

// The offset in whole milliseconds, as the player reads it (negative: early).
int offsetMilliseconds(const ActionTiming& action);

// On the beat: within half a millisecond. offBeatMs: the largest |offset| still read as early or late.
TimingVerdict verdictOf(const ActionTiming& action, float offBeatMs);

}  // namespace dojo::session
