// What the level director asks of the results and rewards (experience store, results panel,
// name entry) when a level ends. The scene assembly fills them; an empty function is a part
// that is absent, and its call is skipped. Main thread.
#pragma once

#include <functional>

#include "session/StatKind.h"

namespace dojo::session {

// The run's numbers the results panel shows.
struct LevelResults {
  int score = 0;
  int kills = 0;
  int misses = 0;
  bool isVictory = false;
  int beatsPlayed = 0;
  int damage = 0;
  int maxCombo = 0;
};

struct ResultsHooks {
  // The experience store; without it statistics are not reported.
  std::function<void(StatKind kind, int count)> reportStat;
  std::function<int()> currentExp;
  std::function<void(bool isVictory)> rewardExperience;

  std::function<void()> submitCustomScore;
  std::function<void()> submitLocalScore;  // the name-entry panel's confirm
  std::function<void(const LevelResults& results)> fillResults;
  std::function<void(int startExp, int endExp)> startRankUp;
};

}  // namespace dojo::session
