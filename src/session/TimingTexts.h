// The words the player reads about timing, from the Battle scene's data: the popup over the
// fighter after each action and the results' timing line. "{ms}", "{offset}" and "{spread}"
// stand for the numbers. Plain record and pure functions.
#pragma once

#include <string>

#include "session/ActionTiming.h"
#include "session/RunSummary.h"

namespace dojo::session {

struct TimingTexts {
  std::string early = "Early {ms} ms";
  std::string late = "Late {ms} ms";
  std::string onBeat = "On beat";
  std::string offBeat = "Off beat";
  std::string results = "{offset}, spread {spread} ms";  // {offset}: the mean as early / late / on beat
  std::string noActions = "no actions";
  float offBeatMs = 120;  // see TimingVerdict
};

// "Early 38 ms", "On beat", "Late 12 ms" of an offset rounded to whole milliseconds.
std::string offsetText(int offsetMs, const TimingTexts& texts);
// The popup of one action: its offset, or "Off beat" (verdictOf).
std::string popupText(const ActionTiming& action, const TimingTexts& texts);
// The results' line: the mean offset and the spread of the run's actions.
std::string timingSummaryText(const RunSummary& run, const TimingTexts& texts);

}  // namespace dojo::session
