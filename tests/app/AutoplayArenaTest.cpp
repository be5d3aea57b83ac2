// Arenas in whole fights: the same seed fights the same in every arena, the fighter stays in
// the picture, and the same run prints the same stage.
#include "app/AutoplayRun.h"

#include "app/AutoplayCommand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/AtomicFile.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::test::TempFolder;

// The moments at 30 and 90 give the tests stage positions to compare. A caller that adds
// screenshots has to supply two files, one for each moment.
AutoplayRequest request(const std::string& arena) {
  AutoplayRequest r;
  r.level = 1;
  r.seed = 2;
  r.arena = arena;
  r.at = {30, 90};
  return r;
}

void expectSameFight(const AutoplayResults& a, const AutoplayResults& b, const std::string& what) {
  EXPECT_EQ(a.victory, b.victory) << what;
  EXPECT_EQ(a.score, b.score) << what;
  EXPECT_EQ(a.finalScore, b.finalScore) << what;
  EXPECT_EQ(a.kills, b.kills) << what;
  EXPECT_EQ(a.misses, b.misses) << what;
  EXPECT_EQ(a.beats, b.beats) << what;
  EXPECT_EQ(a.damage, b.damage) << what;
  EXPECT_EQ(a.maxCombo, b.maxCombo) << what;
  // The sizes must match before the loop indexes both lists with one counter. A failed ASSERT
  // leaves only this helper, so the calling test goes on.
  ASSERT_EQ(a.moments.size(), b.moments.size());
  for (std::size_t i = 0; i < a.moments.size(); ++i)
    EXPECT_EQ(a.moments[i].stage.fighterX, b.moments[i].stage.fighterX) << what;
}

TEST(AutoplayArena, TwoArenasFightTheSameWithTheFighterInThePicture) {
  // An empty arena name leaves the choice to the run, which settles on LanternGarden for level 1.
  // This fight is the baseline for the others.
  const AutoplayOutcome own = runAutoplay(request(""));
  ASSERT_TRUE(own.results) << own.error;
  EXPECT_EQ(own.results->arena, "Arenas/LanternGarden");
  for (const std::string arena : {"Arenas/Dojo", "Arenas/NeonStage", "random"}) {
    const AutoplayOutcome other = runAutoplay(request(arena));
    ASSERT_TRUE(other.results) << other.error;
    // With "random" the test does not know which arena is picked, so it compares only the fight
    // and the stage.
    if (arena != "random") {
      EXPECT_EQ(other.results->arena, arena);
    }
    expectSameFight(*own.results, *other.results, arena);
    for (const AutoplayMoment& m : other.results->moments) {
      EXPECT_GE(m.stage.fighterScreenX, 0) << arena << " at " << m.at;
      EXPECT_LE(m.stage.fighterScreenX, 1280) << arena << " at " << m.at;
      ASSERT_FALSE(m.bands.empty()) << arena;
      // The expected shift drops the fraction towards zero on both sides of the start: with a
      // period of 10, a fighter at 25 gives 2 and one at -25 gives -2, not -3.
      for (const AutoplayBand& band : m.bands) {
        EXPECT_EQ(band.props, 3) << arena;
        // The band's net shifts follow the fighter's periods.
        EXPECT_EQ(band.shifts, static_cast<int>(m.stage.fighterX / band.period)) << arena << " at " << m.at;
      }
      EXPECT_GT(m.beatOscillators + m.timeOscillators, 0) << arena;
    }
  }
}

TEST(AutoplayArena, TheSameSeedGivesTheSameBytes) {
  TempFolder folder;
  std::vector<std::string> printed;
  // Filled run by run, two pictures each: indices 0 and 1 belong to the first run, 2 and 3 to the
  // second, so equal moments lie two apart.
  std::vector<std::vector<std::uint8_t>> pictures;
  for (int run = 0; run < 2; ++run) {
    AutoplayRequest r = request("random");
    // Each run writes to its own files, so the second cannot overwrite the first. The printed text
    // must still match, so it cannot contain these names.
    const std::string name = "run" + std::to_string(run);
    r.screenshots = {folder / (name + "-a.png"), folder / (name + "-b.png")};
    const AutoplayOutcome outcome = runAutoplay(r);
    ASSERT_TRUE(outcome.results) << outcome.error;
    printed.push_back(runJson(r, *outcome.results));
    for (const auto& shot : r.screenshots) {
      auto bytes = platform::AtomicFile::readBytes(shot);
      ASSERT_TRUE(bytes) << bytes.error();
      pictures.push_back(std::move(*bytes));
    }
  }
  EXPECT_EQ(printed[0], printed[1]);
  // Two texts that both lacked the bands would also be equal, so their presence is checked
  // separately.
  EXPECT_NE(printed[0].find("\"bands\":[{\"period\""), std::string::npos) << printed[0];
  // The pictures too, to the byte: nothing drawn follows the wall clock or the worker's pace.
  EXPECT_TRUE(pictures[0] == pictures[2]) << "the first moment's pictures differ";
  EXPECT_TRUE(pictures[1] == pictures[3]) << "the second moment's pictures differ";
}

TEST(AutoplayArena, AnArenaThatCannotBeReadIsARequestThatCannotBeMet) {
  TempFolder folder;
  const auto broken = folder / "broken.json";
  // The text breaks off after the key, so the file exists and can be read but is not valid JSON.
  ASSERT_TRUE(platform::AtomicFile::writeText(broken, "{\"title\": "));
  for (const std::string& arena : {std::string("Arenas/Nowhere"), std::string("../x"), broken.string()}) {
    AutoplayRequest r = request(arena);
    r.at.clear();
    const AutoplayOutcome outcome = runAutoplay(r);
    EXPECT_FALSE(outcome.results) << arena;
    EXPECT_EQ(outcome.exitCode, 2) << arena;
    EXPECT_NE(outcome.error.find("--arena"), std::string::npos) << outcome.error;
  }
}

}  // namespace
}  // namespace dojo::app
