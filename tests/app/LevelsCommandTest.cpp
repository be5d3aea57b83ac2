// The level select headless: rank and locks from the stored experience, the chosen level's
// replays (never a custom track's or another level's) and leaderboard, highest first.
#include "app/LevelsCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "content/ReplayStore.h"
#include "platform/storage/Preferences.h"
#include "session/LocalLeaderboard.h"
#include "session/Rank.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::test::TempFolder;

// The data folder the command reads (DIR/data), prepared before it runs.
void prepare(const TempFolder& folder, int exp, const std::vector<std::pair<int, std::string>>& scores = {}) {
  // The folder is made first because the preferences file is opened inside it. create_directories
  // accepts a folder that is already there, so the order of the helpers in a test does not matter.
  std::filesystem::create_directories(folder.path() / "data");
  platform::Preferences preferences(folder.path() / "data" / "preferences.db");
  preferences.setInt("PLAYER_EXP", exp);
  // The scores go to Level1 in the order given, so a test can hand them over unsorted and see the
  // command do the ordering.
  for (const auto& [score, name] : scores)
    ASSERT_TRUE(session::storeLocalScore(preferences, "Level1", score, name).ok());
  // The store is closed, with the result checked, before the command opens the same file. An
  // ASSERT in this helper returns from the helper alone: the calling test goes on and may then
  // report wrong values as well.
  ASSERT_TRUE(preferences.close().ok());
}

// Writes one replay through the real store with just its name, level and custom flag set; the
// other fields keep the record's defaults.
void saveReplay(const TempFolder& folder, std::string name, std::string level, bool customTrack = false) {
  content::ReplayRecord record;
  record.name = std::move(name);
  record.levelName = std::move(level);
  record.isCustomTrack = customTrack;
  ASSERT_TRUE(content::ReplayStore(folder.path() / "data").saveReplay(record).ok());
}

// Runs the command with --json and returns its output parsed. The extra arguments come last, after
// the data folder. Parsing is told not to throw, so output that is no JSON comes back as a
// discarded value, which fails the caller's checks instead of ending the test with an exception.
nlohmann::json levels(const TempFolder& folder, std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"levels", "--json", "--data-dir", folder.path().string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const CommandOutcome outcome = runLevelsCommand(args);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  return nlohmann::json::parse(outcome.output, nullptr, false);
}

TEST(LevelsCommand, RankAndLocksFollowTheStoredExperienceAndThePastLastThresholdIsTheTopRank) {
  struct Case {
    int exp, rank;
    int unlocked;  // levels 1 … this one are open
  };
  const int last = session::rankThresholds().back();
  // 110 experience is rank 3, so levels 1 to 3 are open and 4 to 6 locked. The last case lies 5
  // past the final threshold, where the rank has to stay at the top and all six levels are open.
  const Case cases[] = {{0, 1, 1}, {110, 3, 3}, {last + 5, session::topRank, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exp);
    TempFolder folder;
    prepare(folder, c.exp);
    const nlohmann::json j = levels(folder);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["rank"], c.rank);
    EXPECT_EQ(j["exp"], c.exp);
    ASSERT_EQ(j["levels"].size(), 6u);
    // With three levels unlocked, level 3 gives 3 > 3, which is open, and level 4 gives 4 > 3,
    // which is locked.
    for (const auto& level : j["levels"])
      EXPECT_EQ(level["locked"], level["number"].get<int>() > c.unlocked) << level.dump();
    // No --select was given, so level 1 is the selection whatever the rank.
    EXPECT_EQ(j["selected"]["number"], 1);
  }
}

TEST(LevelsCommand, TheChosenLevelListsItsOwnReplaysAndLeaderboardAndCountsUnreadableFiles) {
  TempFolder folder;
  prepare(folder, 0, {{300, "ann"}, {900, "bo"}, {500, "cy"}});
  // Saved in reverse order of name, so the expected a-run, b-run shows that the list is sorted and
  // not in order of saving.
  saveReplay(folder, "b-run", "Level1");
  saveReplay(folder, "a-run", "Level1");
  // This one carries the name Level1 as well, so nothing but its flag can keep it out of the
  // level's list.
  saveReplay(folder, "custom", "Level1", true);
  saveReplay(folder, "other", "Level2");
  // The stream creates no folders, so this has to come after the saves above, which made replays.
  // The temporary closes at the end of the statement, so the text is on disk before the command
  // reads the folder.
  std::ofstream(folder.path() / "data" / "replays" / "broken.xml") << "<ReplayRecord><difficulty>Nope";
  const nlohmann::json first = levels(folder);
  EXPECT_EQ(first["selected"]["replays"], nlohmann::json({"a-run", "b-run"}));
  EXPECT_EQ(first["selected"]["leaderboard"],
            nlohmann::json::parse(
                R"([{"score":900,"name":"bo"},{"score":500,"name":"cy"},{"score":300,"name":"ann"}])"));
  EXPECT_EQ(first["unreadableReplays"], 1);
  // A locked level is shown too when asked for.
  const nlohmann::json second = levels(folder, {"--select", "2"});
  // With 0 experience just level 1 is open, so this selection is a locked one.
  EXPECT_EQ(second["selected"]["number"], 2);
  EXPECT_EQ(second["selected"]["replays"], nlohmann::json({"other"}));
  EXPECT_EQ(second["selected"]["leaderboard"], nlohmann::json::array());
}

TEST(LevelsCommand, ALevelOutsideTheCatalogueIsExitTwo) {
  TempFolder folder;
  const CommandOutcome outcome =
      runLevelsCommand({"levels", "--select", "9", "--data-dir", folder.path().string()});
  // The folder was not prepared, so the refusal needs no stored data.
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.errors.find("no catalogue level 9"), std::string::npos);
}

}  // namespace
}  // namespace dojo::app
