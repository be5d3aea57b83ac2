#include "app/AutoplayCommand.h"
#include "app/AutoplayRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "platform/storage/Preferences.h"
#include "session/LevelCatalog.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace dojo::app {
namespace {

using session::Difficulty;

// Level 1's song is 56 bars; these runs only need the fight to start and end.
constexpr int shortSongBars = 8;

AutoplayResults play(const AutoplayRequest& request) {
  const AutoplayOutcome outcome = runAutoplay(request);
  EXPECT_TRUE(outcome.results.has_value()) << outcome.error;
  EXPECT_EQ(outcome.exitCode, 0);
  return outcome.results.value_or(AutoplayResults{});
}

TEST(Autoplay, ThePerfectBotWinsLevelOneOnNormalAndIsGrantedItsExperience) {
  auto catalog = session::loadLevelCatalog();
  ASSERT_TRUE(catalog) << catalog.error();
  const session::CatalogLevel& level = catalog->levels.front();

  // The real level, from the count-in to the results.
  const AutoplayResults r = play({.level = 1, .difficulty = Difficulty::Normal, .bot = BotKind::Perfect});
  EXPECT_TRUE(r.victory);
  EXPECT_EQ(r.misses, 0);
  EXPECT_GT(r.kills, 20);
  EXPECT_GT(r.score, 0);
  EXPECT_EQ(r.finalScore, r.score);  // Normal's factor is 1
  EXPECT_GE(r.songTime, level.songSeconds());
  EXPECT_GT(r.maxCombo, r.beats / 2);
  EXPECT_EQ(r.expBefore, 0);
  EXPECT_EQ(r.expAfter, level.expReward);
}

TEST(Autoplay, TheIdleBotLosesOnHard) {
  const AutoplayResults r =
      play({.level = 1, .difficulty = Difficulty::Hard, .bot = BotKind::Idle, .songBars = shortSongBars});
  EXPECT_FALSE(r.victory);  // the warm-up never ends
  EXPECT_EQ(r.score, 0);
  EXPECT_EQ(r.kills, 0);
  EXPECT_GT(r.beats, 0);
  EXPECT_EQ(r.expAfter, r.expBefore);  // a defeat of 30 s or less earns nothing
}

TEST(Autoplay, TheSameSeedPrintsTheSameResultsWithOrWithoutDrawing) {
  AutoplayRequest request{.level = 1,
                          .difficulty = Difficulty::Normal,
                          .bot = BotKind::Random,
                          .seed = 7,
                          .songBars = shortSongBars};
  const std::string first = resultsJson(play(request));
  EXPECT_EQ(resultsJson(play(request)), first);
  request.drawFrames = true;
  EXPECT_EQ(resultsJson(play(request)), first) << "drawing the frames changed the fight";

  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(first);
  std::vector<std::string> keys;
  for (const auto& [key, value] : parsed.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"victory", "score", "finalScore", "kills", "misses", "beats",
                                            "damage", "maxCombo", "songTime", "expBefore", "expAfter"}));
  EXPECT_GT(parsed["misses"].get<int>(), 0) << "the random bot pressed nothing off the beat";
}

TEST(Autoplay, AGivenDataFolderKeepsTheExperienceBetweenRuns) {
  platform::test::TempFolder folder;
  const AutoplayRequest request{.level = 1, .dataDir = folder.path().string(), .songBars = shortSongBars};
  const AutoplayResults first = play(request);
  ASSERT_TRUE(first.victory);
  ASSERT_GT(first.expAfter, first.expBefore);
  EXPECT_EQ(play(request).expBefore, first.expAfter);
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "preferences.db"));
}

// A run whose experience cannot be stored did not do what it reports: exit 1 with the reason.
TEST(Autoplay, AStoreThatFailsIsExitCode1WithTheReason) {
  DOJO_EXPECT_UNPRIVILEGED([] {
    platform::test::TempFolder folder;
    const std::filesystem::path file = folder / "data" / "preferences.db";
    std::filesystem::create_directories(file.parent_path());
    { platform::Preferences(file).setInt("PLAYER_EXP", 5); }
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    const AutoplayOutcome outcome =
        runAutoplay({.level = 1, .dataDir = folder.path().string(), .songBars = shortSongBars});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_FALSE(outcome.results.has_value());
    EXPECT_NE(outcome.error.find("progress will not be saved"), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find("preferences.db is read-only"), std::string::npos) << outcome.error;
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(platform::Preferences(file).getInt("PLAYER_EXP"), 5);
  });
}

TEST(AutoplayCommand, ALevelOutsideTheCatalogIsAClearErrorWithExitCode2) {
  for (const char* level : {"0", "7", "99"}) {
    const CommandOutcome outcome = runAutoplayCommand({"autoplay", "--level", level, "--json"});
    EXPECT_EQ(outcome.exitCode, 2) << level;
    EXPECT_NE(outcome.errors.find(std::string("no catalogue level ") + level), std::string::npos)
        << outcome.errors;
    EXPECT_TRUE(outcome.output.empty()) << outcome.output;
  }
  EXPECT_EQ(runAutoplayCommand({"autoplay", "--level", "1", "--bot", "lucky"}).exitCode, 2);
  EXPECT_EQ(runAutoplayCommand({"autoplay", "--level", "1", "--difficulty", "Easy"}).exitCode, 2);
}

}  // namespace
}  // namespace dojo::app
