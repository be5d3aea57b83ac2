// Entering a custom track's score per minute into its leaderboard: the tournament's, or the
// one of the track's tempo band. No leaderboard service is reached; the entry is logged and
// its outcome handed back for the game session to keep. Main thread (it logs).
#pragma once

#include <optional>
#include <string>

namespace dojo::session {

struct RunSummary;

struct CustomScoreSubmission {
  int score = 0;  // the custom score
  std::string leaderboardName;
  // "<track title> <m:ss> (<difficulty>)"; empty when nothing was entered.
  std::string detail;
  // The session's new leaderboardName when the score was entered; unset leaves it as it is.
  std::optional<std::string> sessionLeaderboardName;
};

// "m:ss" of the seconds fought, whole seconds.
std::string fightTimeText(float songTime);

// Custom tracks only; a catalogue run, a replay or Practice enters nothing. A score below 1
// enters nothing either.
CustomScoreSubmission submitCustomScore(const RunSummary& run);

}  // namespace dojo::session
