/*
 * Plays whole fights without a window and checks what they report: victory, score, experience,
 * pictures, moments and exit codes. The Autoplay tests fill a request and hand it to runAutoplay,
 * most of them through a helper that expects success, while the AutoplayCommand tests go through
 * the command line's arguments and read its error text. Runs share no state unless a test gives
 * them the same data folder, and the tests that write files do so in a temporary folder of their
 * own.
 */
#include "app/AutoplayCommand.h"
#include "app/AutoplayRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/drawing/PixelTexture.h"
#include "platform/helpers/EnumNames.h"
#include "platform/storage/Preferences.h"
#include "session/LevelCatalog.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace dojo::app {
namespace {

using session::Difficulty;

// Level 1's song is 56 bars; these runs only need the fight to start and end.
constexpr int shortSongBars = 8;

// For runs that should succeed. A failure is recorded with EXPECT, because ASSERT cannot be used
// in a function that returns a value, and the caller then gets default results instead of a read
// from an empty optional.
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
  // The longest combo has to span more than half of the beats: with 200 beats, 100 is too few and
  // 101 is enough.
  EXPECT_GT(r.maxCombo, r.beats / 2);
  // The request names no data folder, and such a run is expected to start from zero experience.
  // The reward is then the whole of expAfter.
  EXPECT_EQ(r.expBefore, 0);
  EXPECT_EQ(r.expAfter, level.expReward);
}

TEST(Autoplay, TheIdleBotLosesOnHard) {
  const AutoplayResults r =
      play({.level = 1, .difficulty = Difficulty::Hard, .bot = BotKind::Idle, .songBars = shortSongBars});
  EXPECT_FALSE(r.victory);  // the warm-up never ends
  EXPECT_EQ(r.score, 0);
  EXPECT_EQ(r.kills, 0);
  // Beats were counted, so the zeros above come from a fight that ran and not from one that never
  // started.
  EXPECT_GT(r.beats, 0);
  EXPECT_EQ(r.expAfter, r.expBefore);  // a defeat of 30 s or less earns nothing
}

TEST(Autoplay, TheSameSeedPrintsTheSameResultsWhateverIsDrawnOrRecorded) {
  platform::test::TempFolder folder;
  const AutoplayRequest request{.level = 1,
                                .difficulty = Difficulty::Normal,
                                .bot = BotKind::Random,
                                .seed = 7,
                                .songBars = shortSongBars};
  const std::string first = resultsJson(play(request));
  // The plain repeat comes first: if it already differed, a difference in the drawn or recorded
  // runs below would say nothing about drawing.
  EXPECT_EQ(resultsJson(play(request)), first);
  AutoplayRequest drawn = request;
  drawn.drawFrames = true;
  AutoplayRequest pictured = request;
  pictured.at = {3, 9};
  pictured.screenshots = {folder / "a.png", folder / "b.png"};
  pictured.audio = folder / "run.wav";
  for (const AutoplayRequest& changed : {drawn, pictured})
    EXPECT_EQ(resultsJson(play(changed)), first) << "drawing or recording the frames changed the fight";

  // ordered_json keeps the keys in the order they were printed, so the comparison below covers
  // their order too. The plain json type would sort them by name.
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(first);
  std::vector<std::string> keys;
  for (const auto& [key, value] : parsed.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"victory", "score", "finalScore", "kills", "misses", "beats",
                                            "damage", "maxCombo", "songTime", "expBefore", "expAfter"}));
  EXPECT_GT(parsed["misses"].get<int>(), 0) << "the random bot pressed nothing off the beat";
}

TEST(Autoplay, TakesThePicturesAndTheMomentsAskedFor) {
  platform::test::TempFolder folder;
  // Sixteen bars instead of eight, because the last moment is at 20 s and a moment beyond the
  // song's end is refused.
  AutoplayRequest request{.level = 4, .songBars = 2 * shortSongBars};
  request.at = {0, 6.5, 20};
  request.screenshots = {folder / "start.png", folder / "middle.png", folder / "end.png"};
  request.audio = folder / "run.wav";
  const AutoplayResults r = play(request);
  ASSERT_EQ(r.moments.size(), request.at.size());
  for (std::size_t i = 0; i < r.moments.size(); ++i) {
    const AutoplayMoment& m = r.moments[i];
    // The first frame that reached the moment: at most one frame past it.
    EXPECT_GE(m.songTime, m.at);
    // At 60 frames a second, the moment at 6.5 s must be met before about 6.5168 s. The extra 1e-4
    // leaves room for rounding.
    EXPECT_LT(m.songTime, m.at + 1.0 / 60 + 1e-4);
    // 640 is the middle of the 1280-pixel picture and 0.66 the pixels per world unit: a fighter
    // 100 units right of the camera stands at 640 + 66 = 706.
    EXPECT_NEAR(m.stage.fighterScreenX, 640 + (m.stage.fighterX - m.stage.cameraX) * 0.66f, 0.01f);
    std::string error;
    const auto picture = platform::PixelTexture::loadPng(request.screenshots[i], &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), 1280);
    EXPECT_EQ(picture->height(), 720);
    EXPECT_FALSE(picture->isFlat());
  }
  EXPECT_GT(r.moments.back().stage.enemiesInPlay, 0);

  // With --json: the results' keys, then the moments and every action with its timing.
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(runJson(request, r));
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"victory", "score", "finalScore", "kills", "misses", "beats", "damage",
                                      "maxCombo", "songTime", "expBefore", "expAfter", "stage", "actions"}));
  // Index 1 is the moment at 6.5 s, a value that binary floating point holds exactly, so it can be
  // compared without a tolerance.
  const nlohmann::ordered_json& moment = j["stage"]["moments"].at(1);
  EXPECT_EQ(moment["at"], 6.5);
  for (const char* key : {"songTime", "fighterX", "cameraX", "fighterScreenX", "enemiesOnScreen",
                          "enemiesInPlay", "beatPulse", "bars", "bassHits", "particles"})
    EXPECT_TRUE(moment.contains(key)) << key;
  // The bars follow the level's music: at minHeight before it plays, risen in the middle of it.
  ASSERT_EQ(r.moments[0].music.bars.size(), 100u);
  EXPECT_TRUE(std::ranges::all_of(r.moments[0].music.bars, [](float h) { return h == 1.5f; }));
  EXPECT_TRUE(std::ranges::any_of(r.moments[1].music.bars, [](float h) { return h > 5; }));
  EXPECT_EQ(moment["bars"].size(), 100u);
  EXPECT_GE(moment["beatPulse"].get<double>(), 0);
  EXPECT_LE(moment["beatPulse"].get<double>(), 1);
  // With the default bass gain the catalogue songs make no bass hit.
  EXPECT_EQ(j["stage"]["moments"].at(2)["bassHits"], 0);
  ASSERT_EQ(j["actions"].size(), r.actions.size());
  ASSERT_FALSE(r.actions.empty());
  const nlohmann::ordered_json& action = j["actions"].back();
  EXPECT_EQ(action["kind"], platform::enumName(r.actions.back().kind));
  EXPECT_EQ(action["accepted"], r.actions.back().accepted);
  // The results hold seconds and the JSON milliseconds: an offset of 0.0123 s is printed as about
  // 12.3. The tolerance allows for rounding in the text.
  EXPECT_NEAR(action["offsetMs"].get<double>(), r.actions.back().offsetSeconds * 1000, 0.01);
  EXPECT_NEAR(action["time"].get<double>(), r.actions.back().songTime, 0.001);
}

TEST(Autoplay, AGivenDataFolderKeepsTheExperienceBetweenRuns) {
  platform::test::TempFolder folder;
  const AutoplayRequest request{.level = 1, .dataDir = folder.path().string(), .songBars = shortSongBars};
  const AutoplayResults first = play(request);
  // Without a victory and a real gain, the comparison below could hold with zero on both sides and
  // prove nothing about storing.
  ASSERT_TRUE(first.victory);
  ASSERT_GT(first.expAfter, first.expBefore);
  EXPECT_EQ(play(request).expBefore, first.expAfter);
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "preferences.db"));
}

// A run whose experience cannot be stored did not do what it reports: exit 1 with the reason.
TEST(Autoplay, AStoreThatFailsIsExitCode1WithTheReason) {
  // A privileged user can write to a file whatever its permission bits say, and the store would
  // then not fail, so the body is run through this macro.
  DOJO_EXPECT_UNPRIVILEGED([] {
    platform::test::TempFolder folder;
    const std::filesystem::path file = folder / "data" / "preferences.db";
    std::filesystem::create_directories(file.parent_path());
    { platform::Preferences(file).setInt("PLAYER_EXP", 5); }
    // The order matters: the value 5 is stored and that Preferences object destroyed before the
    // file becomes read-only, otherwise the preparation itself would fail.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    const AutoplayOutcome outcome =
        runAutoplay({.level = 1, .dataDir = folder.path().string(), .songBars = shortSongBars});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_FALSE(outcome.results.has_value());
    EXPECT_NE(outcome.error.find("progress will not be saved"), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find("preferences.db is read-only"), std::string::npos) << outcome.error;
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The 5 from before the run is still there, so the failed run did not change the stored
    // experience. Write permission is restored first, so this reopening does not meet the
    // read-only state.
    EXPECT_EQ(platform::Preferences(file).getInt("PLAYER_EXP"), 5);
  });
}

TEST(AutoplayCommand, ALevelOutsideTheCatalogIsAClearErrorWithExitCode2) {
  // The catalogue's levels run from 1 to 6, so 0 and 7 are the nearest numbers outside it on
  // either side.
  for (const char* level : {"0", "7", "99"}) {
    const CommandOutcome outcome = runAutoplayCommand({"autoplay", "--level", level, "--json"});
    EXPECT_EQ(outcome.exitCode, 2) << level;
    EXPECT_NE(outcome.errors.find(std::string("no catalogue level ") + level), std::string::npos)
        << outcome.errors;
    // Even with --json a refused run prints nothing to the output. The reason is found only in the
    // errors.
    EXPECT_TRUE(outcome.output.empty()) << outcome.output;
  }
  EXPECT_EQ(runAutoplayCommand({"autoplay", "--level", "1", "--bot", "lucky"}).exitCode, 2);
  EXPECT_EQ(runAutoplayCommand({"autoplay", "--level", "1", "--difficulty", "Easy"}).exitCode, 2);
}

TEST(AutoplayCommand, MomentsPicturesAndSoundThatCannotBeMetAreRefusedAndNothingIsWritten) {
  platform::test::TempFolder folder;
  const std::string png = (folder / "shot.png").string();
  const std::string wav = (folder / "run.wav").string();
  const std::string missing = (folder / "missing" / "shot.png").string();
  // This folder has two uses: it is a screenshot path that already names a folder, and it is the
  // one entry allowed to remain after each case.
  std::filesystem::create_directory(folder / "taken");
  struct Case {
    std::vector<std::string> args;  // after "autoplay --json", and "--level 1" unless they name one
    int exitCode;
    std::string said;
  };
  // The rows with exit code 2 are requests refused as they stand. The last is a valid request
  // whose fight ends too early, hence exit code 1. Its moment at 30 s has been reached by then, so
  // it also checks that no picture or sound from the part already played stays behind.
  const Case cases[] = {
      {{"--at", "-5"}, 2, "--at -5 is not a moment of the song"},
      {{"--at", "nan"}, 2, "is not a moment of the song"},
      {{"--at", "30", "--at", "20"}, 2, "must rise: 20 comes after 30"},
      {{"--at", "30", "--at", "30"}, 2, "must rise"},
      {{"--at", "900"}, 2, "beyond the song's end"},
      {{"--at", "30", "--screenshot", png, "--screenshot", wav}, 2, "2 --screenshot files for 1 --at"},
      {{"--screenshot", png}, 2, "1 --screenshot files for 0 --at"},
      {{"--at", "30", "--screenshot", missing}, 2, "does not exist"},
      {{"--at", "30", "--screenshot", (folder / "taken").string()}, 2, "is a folder"},
      {{"--at", "30", "--at", "40", "--screenshot", png, "--screenshot", png}, 2, "is given twice"},
      {{"--audio", (folder / "missing" / "run.wav").string()}, 2, "does not exist"},
      {{"--at", "30", "--screenshot", png, "--audio", png}, 2, "is given twice"},
      // Level 3's random bot with seed 1 falls at about 63 s on Normal.
      {{"--level", "3", "--bot", "random", "--seed", "1", "--at", "30", "--at", "100", "--screenshot", png,
        "--screenshot", (folder / "later.png").string(), "--audio", wav},
       1,
       "before --at 100"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"autoplay", "--json"};
    // Only the first argument is looked at, so a case that chooses its own level has to put
    // --level at the front.
    if (c.args.front() != "--level") args.insert(args.end(), {"--level", "1"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandOutcome outcome = runAutoplayCommand(args);
    const std::string label = testing::PrintToString(c.args);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << label;
    EXPECT_NE(outcome.errors.find(c.said), std::string::npos) << label << ": " << outcome.errors;
    EXPECT_TRUE(outcome.output.empty()) << label << ": " << outcome.output;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      left.push_back(entry.path().filename().string());
    // All cases share the folder, so a file left by one would also fail those after it. The
    // listing would show a newly created "missing" folder as well.
    EXPECT_EQ(left, std::vector<std::string>{"taken"}) << label << ": files were written";
  }
}

}  // namespace
}  // namespace dojo::app
