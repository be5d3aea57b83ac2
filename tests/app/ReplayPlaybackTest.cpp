// A saved run played back re-enacts it: every catalogue level, a perfect and a random bot's
// run, replays to the same results; a replay without its actions kills nothing; the replay
// command refuses what is no replay of a catalogue level.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayCommand.h"
#include "app/AutoplayRun.h"
#include "app/ReplayCommand.h"
#include "content/ReplayStore.h"
#include "platform/storage/AtomicFile.h"
#include "platform/xml/Xml.h"
#include "session/LevelCatalog.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

namespace fs = std::filesystem;
using platform::test::TempFolder;

// The results without the experience, which a replay never earns.
nlohmann::json fought(const AutoplayResults& results) {
  // Starting from the full JSON and taking out two keys means that the comparisons cover whatever
  // else the results hold, including fields added later.
  nlohmann::json j = nlohmann::json::parse(resultsJson(results));
  j.erase("expBefore");
  j.erase("expAfter");
  return j;
}

// Plays the request, saving its replay as "run" in the folder; the saved record.
content::ReplayRecord playAndSave(AutoplayRequest request, const TempFolder& folder, nlohmann::json& live) {
  // The request is the helper's own copy, so the caller's keeps its data folder and replay name as
  // they were.
  request.dataDir = folder.path().string();
  request.saveReplay = "run";
  const AutoplayOutcome outcome = runAutoplay(request);
  EXPECT_TRUE(outcome.results.has_value()) << outcome.error;
  // EXPECT does not stop the helper, so this return keeps the next line from reading an empty
  // optional.
  if (!outcome.results) return {};
  live = fought(*outcome.results);
  // The name "run" becomes replay_run.xml. Reading the file back, instead of keeping the record in
  // memory, makes writing and parsing part of what the tests check.
  const auto record = content::ReplayStore::readReplay(folder.path() / "data" / "replays" / "replay_run.xml");
  EXPECT_TRUE(record.ok()) << record.error();
  return record.ok() ? *record : content::ReplayRecord{};
}

// Plays a record through the same runAutoplay that made it. The request names no level, bot, seed
// or abilities, so what the replay shows of them has to come from the record.
std::optional<AutoplayResults> replay(content::ReplayRecord record) {
  AutoplayRequest request;
  request.replay = std::make_shared<const content::ReplayRecord>(std::move(record));
  const AutoplayOutcome outcome = runAutoplay(request);
  EXPECT_TRUE(outcome.results.has_value()) << outcome.error;
  // Empty when the run failed, so callers check it before they read it.
  return outcome.results;
}

// The parameter is the level's number, starting at 1.
class ReplayOfEveryLevel : public testing::TestWithParam<int> {};

TEST_P(ReplayOfEveryLevel, PerfectAndRandomRunsReplayToTheirResults) {
  struct Case {
    BotKind bot;
    session::Difficulty difficulty;
    std::uint32_t seed;
  };
  // A random bot's seed per level whose run gets past the warm-up and kills.
  constexpr std::uint32_t killingRandomSeed[] = {0, 2, 1, 1, 3, 6, 3};
  // The level also indexes the seed table above, whose entry 0 is a filler because levels start at
  // 1: level 4 takes seed 3 and level 5 seed 6.
  const int level = GetParam();
  const Case cases[] = {{BotKind::Perfect, session::Difficulty::Normal, 1},
                        {BotKind::Perfect, session::Difficulty::Hard, 2},
                        {BotKind::Random, session::Difficulty::Normal, killingRandomSeed[level]}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform::enumName(c.bot)) + " " +
                 std::string(platform::enumName(c.difficulty)));
    // A new folder for each case, so neither the experience nor the replay file of one run reaches
    // the next.
    TempFolder folder;
    AutoplayRequest request;
    request.level = level;
    request.bot = c.bot;
    request.difficulty = c.difficulty;
    request.seed = c.seed;
    nlohmann::json live;
    const content::ReplayRecord record = playAndSave(request, folder, live);
    // Without this, two runs in which nothing happened would count as a match.
    ASSERT_GT(live.value("kills", 0), 0);
    EXPECT_EQ(record.levelName, "Level" + std::to_string(level));
    EXPECT_EQ(record.difficulty, c.difficulty);
    const auto replayed = replay(record);
    ASSERT_TRUE(replayed.has_value());
    // Compares the whole results, experience aside, so a replay that drifts in a single count or
    // in the song time fails.
    EXPECT_EQ(fought(*replayed), live);
    // The experience was taken out of the comparison above, so that a replay leaves it alone is
    // checked here.
    EXPECT_EQ(replayed->expAfter, replayed->expBefore);
  }
}

// The end of Range is exclusive: this makes levels 1 to 6.
INSTANTIATE_TEST_SUITE_P(EveryLevel, ReplayOfEveryLevel, testing::Range(1, 7));

TEST(ReplayPlayback, WithoutItsActionsAReplayKillsNothing) {
  TempFolder folder;
  AutoplayRequest request;
  // Just the level is set; bot, difficulty and seed stay at the request's defaults.
  request.level = 1;
  nlohmann::json live;
  content::ReplayRecord record = playAndSave(request, folder, live);
  // The live run must have killed something, or the zero below would prove nothing about the
  // actions.
  ASSERT_GT(live.at("kills").get<int>(), 0);
  // The rest of the record stays, so the replay still starts and finishes. What it lacks is the
  // input, which shows that kills come from replayed actions and not from stored results.
  record.run.actions.clear();
  const auto replayed = replay(record);
  ASSERT_TRUE(replayed.has_value());
  EXPECT_EQ(replayed->kills, 0);
}

// A replay records the abilities the run had on and plays with them, whatever the shop holds
// when it is watched (here: a fresh data folder with every ability locked).
TEST(ReplayPlayback, AReplayPlaysWithTheAbilitiesItsRunHadOn) {
  TempFolder folder;
  AutoplayRequest request;
  request.level = 1;
  request.bot = BotKind::Perfect;
  request.abilities = std::vector<std::string>{"HeadStart"};
  nlohmann::json live;
  const content::ReplayRecord record = playAndSave(request, folder, live);
  // Checked on the record first, to tell an ability lost in saving from one lost in playing.
  EXPECT_EQ(record.run.abilities, std::vector<std::string>{"HeadStart"});
  const auto replayed = replay(record);
  ASSERT_TRUE(replayed.has_value());
  EXPECT_EQ(replayed->abilities, std::vector<std::string>{"HeadStart"});
  // The score is the value compared, since a run that started without the ability could still
  // finish with other results alike.
  EXPECT_EQ(fought(*replayed)["score"], live["score"]);
}

TEST(ReplayCommand, RefusesWhatIsNoReplayOfACatalogueLevelWithExitTwo) {
  TempFolder folder;
  content::ReplayRecord custom;
  custom.name = "custom";
  // A well-formed record that is refused for its flag; its level name is left at the default.
  custom.isCustomTrack = true;
  content::ReplayRecord elsewhere;
  elsewhere.name = "elsewhere";
  // Also a well-formed record, but with a level name the catalogue does not hold, so the refusal
  // comes after the parsing.
  elsewhere.levelName = "Level99";
  struct Case {
    std::string label, file, text;
  };
  const Case cases[] = {
      {"missing", "missing.xml", ""},
      {"garbage", "garbage.xml", "not a replay <"},
      {"custom track", "custom.xml", platform::toXml(custom)},
      {"not in the catalogue", "elsewhere.xml", platform::toXml(elsewhere)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path file = folder.path() / c.file;
    // The "missing" case has no text and gets no file, so its path leads nowhere.
    if (!c.text.empty()) {
      ASSERT_TRUE(platform::AtomicFile::writeText(file, c.text).ok());
    }
    const CommandOutcome outcome = runReplayCommand({"replay", file.string(), "--json"});
    EXPECT_EQ(outcome.exitCode, 2);
    // Even with --json a refusal prints nothing to the output; the reason goes to the errors,
    // under the command's own prefix.
    EXPECT_TRUE(outcome.output.empty());
    EXPECT_NE(outcome.errors.find("downbeat replay: "), std::string::npos);
  }
}

TEST(ReplayCommand, PlaysTheSavedReplayWithAutoplaysKeysAndSpeedsRefuseOtherValues) {
  TempFolder folder;
  // The replay name holds a path on purpose. The slash becomes an underscore, so "../evening" ends
  // up as replay_.._evening.xml inside the replays folder and not one folder up.
  const CommandOutcome saved = runAutoplayCommand({"autoplay", "--level", "2", "--json", "--data-dir",
                                                   folder.path().string(), "--save-replay", "../evening"});
  ASSERT_EQ(saved.exitCode, 0) << saved.errors;
  const fs::path file = folder.path() / "data" / "replays" / "replay_.._evening.xml";
  ASSERT_TRUE(fs::exists(file));
  nlohmann::json live = nlohmann::json::parse(saved.output);
  const CommandOutcome played = runReplayCommand({"replay", file.string(), "--json"});
  ASSERT_EQ(played.exitCode, 0) << played.errors;
  nlohmann::json again = nlohmann::json::parse(played.output);
  // These are the keys both commands must share. Reading them with at() makes a key missing from
  // either output fail the test, where operator[] would compare null with null and pass.
  for (const char* key : {"victory", "score", "kills", "misses", "beats", "damage", "maxCombo", "songTime"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(again.at(key), live.at(key));
  }
  // Speed 3 is refused as a usage error, while 2 is accepted and still runs to the end.
  EXPECT_EQ(runReplayCommand({"replay", file.string(), "--speed", "3"}).exitCode, 2);
  EXPECT_EQ(runReplayCommand({"replay", file.string(), "--speed", "2", "--json"}).exitCode, 0);
}

}  // namespace
}  // namespace dojo::app
