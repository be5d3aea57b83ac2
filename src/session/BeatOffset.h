// How far a moment of the director's beat clock lies from the nearest beat the player hears.
// The clock's beat falls where the beat timer, less the input delay, is a whole number of
// beats (the beat pulse peaks there too). Pure, any thread.
#pragma once

namespace dojo::session {

// Seconds from the nearest beat, in [-beatDuration / 2, beatDuration / 2): negative is early.
// Without a tempo (a beat duration of 0 or less) every moment is on the beat.
float offsetFromNearestBeat(float beatTimer, float beatDuration, float inputDelay);

}  // namespace dojo::session
