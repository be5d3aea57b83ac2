// The beat clock's action gate: whether an action made now falls on the beat, from a snapshot
// of the clock and the run; the director asks it for every action, the autoplay bot before pressing.
#pragma once

namespace dojo::session {

struct BeatGateInput {
  float timeSinceAction = 0;  // seconds since the previous action
  int actionsThisBeat = 0;    // actions already made in this beat, this one not counted
  float beatDuration = 0;     // seconds
  float beatTimer = 0;        // seconds into the beat
  float inputDelay = 0;       // seconds
  bool blastbeatMode = false;
  bool customTrack = false;
  int syncStreak = 0;   // agreement of detected beats with the clock (custom tracks)
  bool lenient = true;  // the difficulty's gate asks no spacing between actions
};

// Blastbeat mode and custom tracks whose beats are not yet in sync take two actions a beat,
// whenever they come. Otherwise the lenient gate takes the first action of a beat and a
// further one a beat (less the input delay) after the previous; the strict gate wants the first
// more than 0.8 beats after the previous action, a second only in the last fifth of the beat,
// and on a synced custom track more than 0.7 beats after the previous one.
bool acceptsAction(const BeatGateInput& gate);

}  // namespace dojo::session
