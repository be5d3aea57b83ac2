// What the results and rewards read of a finished run: the game session's choices and the
// fight's numbers, handed over by the level director when the level ends.
#pragma once

#include <string>

#include "session/Difficulty.h"
#include "session/DifficultyRules.h"

namespace dojo::session {

struct RunSummary {
  Difficulty difficulty = Difficulty::Practice;
  bool isCustomTrack = false;
  bool isTournament = false;
  bool isReplay = false;
  std::string levelName;
  // The session's leaderboard name as it stands when read: after the custom score has been
  // submitted it is the band's name (see CustomScoreSubmission).
  std::string leaderboardName;
  std::string trackTitle;
  int expReward = 0;

  float bpm = 0;
  float songTime = 0;  // seconds fought
  int score = 0;       // the fighter's score
  int kills = 0;
  int misses = 0;
  int beatsPlayed = 0;
  int damage = 0;  // damage taken
  int maxCombo = 0;
  bool victory = false;
};

// Replays and Practice earn no experience and enter no leaderboard.
inline bool countsForRewards(const RunSummary& run) {
  return !run.isReplay && rulesOf(run.difficulty).earnsRewards;
}

}  // namespace dojo::session
