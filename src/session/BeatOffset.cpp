/*
 * Folds the delay-corrected beat timer into one beat, then measures it from whichever beat is
 * nearer.
 */
#include "session/BeatOffset.h"

#include <cmath>

namespace dojo::session {

float offsetFromNearestBeat(float beatTimer, float beatDuration, float inputDelay) {
  if (!(beatDuration > 0)) return 0;
  float phase = std::fmod(beatTimer - inputDelay, beatDuration);
  if (phase < 0) phase += beatDuration;
  // With a 0.5 s beat, phase 0.4 gives -0.1 (early) and exactly 0.25 gives -0.25.
  return phase >= 0.5f * beatDuration ? phase - beatDuration : phase;
}

}  // namespace dojo::session
