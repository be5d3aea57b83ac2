// What the level director asks of the results and rewards (experience store, results panel,
// name entry) when a level ends. The scene assembly fills them; an empty function is a part
// that is absent, and its call is skipped. Main thread.
#pragma once

#include <functional>

#include "session/CustomScoreSubmission.h"
#include "session/RunSummary.h"
#include "session/StatKind.h"

namespace dojo::session {

struct ResultsHooks {
  // The experience store; without it statistics are not reported.
  std::function<void(StatKind kind, int count)> reportStat;
  std::function<int()> currentExp;
  std::function<void(const RunSummary& run)> rewardExperience;

  // Enters a custom track's score; the leaderboard it entered becomes the run's.
  std::function<CustomScoreSubmission(const RunSummary& run)> submitCustomScore;
  std::function<void()> submitLocalScore;  // the name-entry panel's confirm
  // Shows the results panel with the finished run.
  std::function<void(const RunSummary& run)> fillResults;
  std::function<void(int startExp, int endExp)> startRankUp;
};

}  // namespace dojo::session
