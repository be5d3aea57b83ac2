#include "session/BeatGate.h"

namespace dojo::session {
namespace {

constexpr int freeActionsPerBeat = 2;  // blastbeat mode and unsynced custom tracks
constexpr float strictSpacing = 0.8f;  // of a beat
constexpr float customStrictSpacing = 0.7f;
// Detected beats must have agreed with the clock more often than this before a custom track's
// gate asks for spacing.
constexpr int unsyncedStreak = 4;

}  // namespace

bool acceptsAction(const BeatGateInput& gate) {
  const int prev = gate.actionsThisBeat;
  const float t = gate.timeSinceAction;
  const float p = gate.beatDuration;
  bool ok = true;
  bool strict = t > strictSpacing * p;
  if (prev >= 1) {
    ok = t >= p - gate.inputDelay;
    strict = prev == 1 && gate.beatTimer > strictSpacing * p && t > strictSpacing * p;
  }
  if (gate.blastbeatMode) return prev + 1 <= freeActionsPerBeat;
  if (gate.customTrack) {
    if (gate.syncStreak <= unsyncedStreak) return prev + 1 <= freeActionsPerBeat;
    return gate.lenient ? ok : ok && t > customStrictSpacing * p;
  }
  return gate.lenient ? ok : strict;
}

}  // namespace dojo::session
