// What the results, rewards and leaderboards read of a finished run: the level's setup and the
// fight's numbers, built once by the level director's closing sequence.
#pragma once

#include <string>

#include "session/Difficulty.h"
#include "session/DifficultyRules.h"
#include "session/RunEndReason.h"
#include "session/ScoreRules.h"

namespace dojo::session {

struct RunSummary {
  Difficulty difficulty = Difficulty::Practice;
  bool isCustomTrack = false;
  bool isTournament = false;
  bool isReplay = false;
  std::string levelName;
  std::string levelTitle;  // what the player knows the level by; empty: none
  // The level's leaderboard; once a custom track's score is entered, the one it entered (the
  // tempo band's or the tournament's, see CustomScoreSubmission).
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
  // The offsets of every action from the nearest beat (see OffsetStats): how many, their mean
  // (negative: early) and spread.
  int timedActions = 0;
  float offsetMeanMs = 0;
  float offsetSpreadMs = 0;
  bool victory = false;
  RunEndReason endReason = RunEndReason::SongCompleted;
};

// Replays and Practice earn no experience and enter no leaderboard.
inline bool countsForRewards(const RunSummary& run) {
  return !run.isReplay && rulesOf(run.difficulty).earnsRewards;
}

// The final score the results show: a catalogue level's ceil(f(d) × score), a custom track's
// score per minute.
inline int finalScoreOf(const RunSummary& run) {
  return run.isCustomTrack ? customScore(run.score, run.songTime, run.difficulty)
                           : finalScore(run.score, run.difficulty);
}

}  // namespace dojo::session
