/*
 * Drives acceptsAction through a table of timing situations, each naming the mode, the actions
 * already made in the beat and the two clocks. The boundary cases sit exactly on a limit or one
 * float away from it, so a change from > to >= in the gate shows up as a failure. All cases share
 * one beat length and one input delay.
 */
#include "session/BeatGate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dojo::session {
namespace {

constexpr float beat = 0.5f;    // 120 bpm; tenths of it are exact products of the gate's factors
constexpr float delay = 0.05f;  // the input delay of every case

// One representable step up, the smallest change that can cross a strict limit. A rounder margin
// would let a slightly shifted limit pass unnoticed.
float above(float seconds) { return std::nextafter(seconds, 10.0f); }
float below(float seconds) { return std::nextafter(seconds, 0.0f); }

// The two clocks are independent: sinceAction may reach back into an earlier beat, while beatTimer
// gives the place within the current one.
struct GateCase {
  const char* what;
  bool lenient;
  bool blastbeat;
  bool customTrack;
  int syncStreak;
  int actionsBefore;  // actions already made in this beat
  float sinceAction;  // seconds
  float beatTimer;    // seconds
  bool accepted;
};

TEST(BeatGate, AcceptsByDifficultyModeAndSpacing) {
  const float p = beat;
  // With a beat of 0.5 s and a delay of 0.05 s, the limit p - delay is 0.45 s and is inclusive:
  // 0.45 passes and one float less fails. The 0.8 and 0.7 beat limits, 0.4 s and 0.35 s, are
  // exclusive. Streaks 4 and 5 lie on either side of a change of rules for custom tracks: at 4 the
  // cases match blastbeat mode, at 5 spacing counts again. The last case is accepted early in the
  // beat, so a strict second action at streak 5 depends on spacing and not on the beat timer.
  const GateCase cases[] = {
      {"lenient: the first of a beat at once", true, false, false, 0, 0, 0, 0.1f * p, true},
      {"lenient: a second a beat less the delay after the last", true, false, false, 0, 1, p - delay,
       0.9f * p, true},
      {"lenient: a second just sooner", true, false, false, 0, 1, below(p - delay), 0.9f * p, false},
      {"lenient: a third a beat after the last", true, false, false, 0, 2, p, 0.9f * p, true},
      {"strict: the first 0.8 beats after the last", false, false, false, 0, 0, 0.8f * p, 0.1f * p, false},
      {"strict: the first just past 0.8 beats", false, false, false, 0, 0, above(0.8f * p), 0.1f * p, true},
      {"strict: a second in the last fifth of the beat", false, false, false, 0, 1, above(0.8f * p),
       above(0.8f * p), true},
      {"strict: a second 0.8 beats into the beat", false, false, false, 0, 1, p, 0.8f * p, false},
      {"strict: a second 0.8 beats after the last", false, false, false, 0, 1, 0.8f * p, 0.9f * p, false},
      {"strict: never a third", false, false, false, 0, 2, 0.95f * p, 0.95f * p, false},
      {"blastbeat, strict: a second at once", false, true, false, 0, 1, 0, 0.1f * p, true},
      {"blastbeat, lenient: never a third", true, true, false, 0, 2, 2 * p, 0.1f * p, false},
      {"custom, streak 4, strict: a second at once", false, false, true, 4, 1, 0, 0.1f * p, true},
      {"custom, streak 4, lenient: never a third", true, false, true, 4, 2, 2 * p, 0.1f * p, false},
      {"custom, streak 5, lenient: the first at once", true, false, true, 5, 0, 0, 0.1f * p, true},
      {"custom, streak 5, lenient: a second just sooner than the delay allows", true, false, true, 5, 1,
       below(p - delay), 0.9f * p, false},
      {"custom, streak 5, strict: the first 0.7 beats after the last", false, false, true, 5, 0, 0.7f * p,
       0.1f * p, false},
      {"custom, streak 5, strict: the first just past 0.7 beats", false, false, true, 5, 0, above(0.7f * p),
       0.1f * p, true},
      {"custom, streak 5, strict: a second past 0.7 beats but sooner than the delay allows", false, false,
       true, 5, 1, below(p - delay), 0.9f * p, false},
      {"custom, streak 5, strict: a second a beat less the delay after the last", false, false, true, 5, 1,
       p - delay, 0.1f * p, true},
  };
  for (const GateCase& c : cases) {
    const BeatGateInput gate{.timeSinceAction = c.sinceAction,
                             .actionsThisBeat = c.actionsBefore,
                             .beatDuration = p,
                             .beatTimer = c.beatTimer,
                             .inputDelay = delay,
                             .blastbeatMode = c.blastbeat,
                             .customTrack = c.customTrack,
                             .syncStreak = c.syncStreak,
                             .lenient = c.lenient};
    // The case's description is printed on failure, since the table rows have no other label.
    EXPECT_EQ(acceptsAction(gate), c.accepted) << c.what;
  }
}

}  // namespace
}  // namespace dojo::session
