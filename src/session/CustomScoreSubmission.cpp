/*
 * Turns a finished custom-track run into a leaderboard entry in two stages. The score and board
 * name are filled for a custom run that counts for rewards; the detail text and session board name
 * only if it also scored at least 1 and lasted over 60 s. An unset sessionLeaderboardName
 * therefore marks a run that entered nothing.
 */
#include "session/CustomScoreSubmission.h"

#include <algorithm>
#include <cmath>

#include "platform/helpers/EnumNames.h"
#include "platform/helpers/Log.h"
#include "session/RunSummary.h"
#include "session/ScoreRules.h"

namespace dojo::session {

std::string fightTimeText(float songTime) {
  // Held to a range whose whole minutes fit an int; NaN counts as no time.
  const float t = songTime >= 0 ? std::min(songTime, 1.0e9f) : 0.0f;
  const int minutes = static_cast<int>(t / 60);
  const int seconds = static_cast<int>(std::fmod(t, 60.0f));
  // Both parts are cut to whole numbers, so 125.9 s gives 2 and 5, written "2:05".
  return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

CustomScoreSubmission submitCustomScore(const RunSummary& run) {
  CustomScoreSubmission submission;
  if (!run.isCustomTrack || !countsForRewards(run)) return submission;
  submission.score = customScore(run.score, run.songTime, run.difficulty);
  submission.leaderboardName = run.isTournament ? run.leaderboardName : customLeaderboardName(run.bpm);
  platform::log::info("Uploading score " + std::to_string(submission.score) + " to leaderboard " +
                      submission.leaderboardName);
  // The negated comparison also stops a NaN time here.
  if (submission.score < 1 || !(run.songTime > 60)) return submission;
  submission.detail = run.trackTitle + " " + fightTimeText(run.songTime) + " (" +
                      std::string(platform::enumName(run.difficulty)) + ")";
  platform::log::info("Attaching to leaderboard: " + submission.detail);
  submission.sessionLeaderboardName = submission.leaderboardName;
  return submission;
}

}  // namespace dojo::session
