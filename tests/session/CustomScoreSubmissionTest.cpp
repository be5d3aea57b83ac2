/*
 * Follows a finished custom run through submitCustomScore, which picks a leaderboard by tempo,
 * composes the detail text and reports what it does in the log. Runs that don't qualify are tried
 * as well, and so is the minutes-and-seconds text used in the detail. Since the log is part of the
 * result, capture has to start before the call under test.
 */
#include "session/CustomScoreSubmission.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/helpers/Log.h"
#include "session/RunSummary.h"

namespace dojo::session {
namespace {

RunSummary customRun(Difficulty difficulty, float songTime, int score, float bpm) {
  RunSummary run;
  run.isCustomTrack = true;
  run.difficulty = difficulty;
  run.songTime = songTime;
  run.score = score;
  run.bpm = bpm;
  run.trackTitle = "Night Drive";
  // A recognisable earlier name, so that a result carrying the new leaderboard can't be mistaken
  // for the old value.
  run.leaderboardName = "before";
  return run;
}

TEST(CustomScoreSubmission, EntersTheTempoBandLeaderboardWithItsDetail) {
  platform::log::startCapture();
  const CustomScoreSubmission entered = submitCustomScore(customRun(Difficulty::Hard, 90, 1000, 128));
  EXPECT_EQ(entered.score, 1001);
  // 128 bpm falls in the band from 121 to 130, and 90 seconds appear in the detail as 1:30.
  EXPECT_EQ(entered.leaderboardName, "CustomLeaderboard_121-130bpm");
  EXPECT_EQ(entered.detail, "Night Drive 1:30 (Hard)");
  EXPECT_EQ(entered.sessionLeaderboardName, "CustomLeaderboard_121-130bpm");
  EXPECT_TRUE(
      platform::log::capturedContains("Uploading score 1001 to leaderboard CustomLeaderboard_121-130bpm"));
  EXPECT_TRUE(platform::log::capturedContains("Attaching to leaderboard: Night Drive 1:30 (Hard)"));
  platform::log::stopCapture();

  RunSummary tournament = customRun(Difficulty::Normal, 125, 900, 128);
  tournament.isTournament = true;
  tournament.leaderboardName = "SpringCup";
  // A tournament run keeps the leaderboard it came with instead of moving to the tempo band.
  EXPECT_EQ(submitCustomScore(tournament).sessionLeaderboardName, "SpringCup");
}

TEST(CustomScoreSubmission, EntersNothingForShortFightsPracticeReplaysAndCatalogRuns) {
  platform::log::startCapture();
  // A 60 second fight is still logged as an upload, but with score 0 in place of 5000, and neither
  // a detail nor a session leaderboard goes with it.
  const CustomScoreSubmission shortFight = submitCustomScore(customRun(Difficulty::Expert, 60, 5000, 128));
  EXPECT_EQ(shortFight.score, 0);
  EXPECT_FALSE(shortFight.sessionLeaderboardName.has_value());
  EXPECT_TRUE(
      platform::log::capturedContains("Uploading score 0 to leaderboard CustomLeaderboard_121-130bpm"));
  EXPECT_FALSE(platform::log::capturedContains("Attaching to leaderboard"));
  platform::log::stopCapture();

  RunSummary replay = customRun(Difficulty::Hard, 90, 1000, 128);
  replay.isReplay = true;
  RunSummary catalog = customRun(Difficulty::Hard, 90, 1000, 128);
  catalog.isCustomTrack = false;
  // Each of these runs fails on a single condition; the length and score are the same as in the
  // run that was accepted above.
  for (const RunSummary& run : {customRun(Difficulty::Practice, 90, 1000, 128), replay, catalog}) {
    const CustomScoreSubmission none = submitCustomScore(run);
    EXPECT_TRUE(none.leaderboardName.empty());
    EXPECT_FALSE(none.sessionLeaderboardName.has_value());
  }
}

TEST(CustomScoreSubmission, FightTimeText) {
  // Seconds are cut off, not rounded, so 65.9 gives 1:05, and they are padded to two digits. A
  // negative time is shown as zero.
  const std::pair<float, std::string> cases[] = {
      {90, "1:30"}, {65.9f, "1:05"}, {600, "10:00"}, {0, "0:00"}, {-3, "0:00"}};
  for (const auto& [t, text] : cases) EXPECT_EQ(fightTimeText(t), text) << t;
}

}  // namespace
}  // namespace dojo::session
