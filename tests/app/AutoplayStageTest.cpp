// The battle camera in whole fights: every second of every catalogue level, with the perfect bot
// and with a random one that gets past the warm-up, the fighter stands inside the middle 60 % of
// the picture.
#include "app/AutoplayRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "session/LevelCatalog.h"

namespace dojo::app {
namespace {

using session::Difficulty;

// The middle 60 % of the 1280-pixel picture; the camera holds the fighter on its edges exactly,
// give or take the rounding of floats.
constexpr float bandLeft = 0.2f * 1280 - 0.01f;
constexpr float bandRight = 0.8f * 1280 + 0.01f;
// World units from the centre to the band's edge: a fighter that went farther from the start
// was followed.
constexpr float bandReach = 0.3f * 1280 / 0.66f;

struct LevelRuns {
  int level;
  std::uint32_t randomSeed;  // a seed whose random bot finishes the warm-up at Practice
};

void PrintTo(const LevelRuns& runs, std::ostream* out) {
  *out << "level " << runs.level << ", random seed " << runs.randomSeed;
}

class AutoplayStage : public testing::TestWithParam<LevelRuns> {};

TEST_P(AutoplayStage, TheFighterStaysInTheMiddleOfThePictureEverySecond) {
  auto catalog = session::loadLevelCatalog();
  ASSERT_TRUE(catalog) << catalog.error();
  const LevelRuns& runs = GetParam();
  const session::CatalogLevel& level = catalog->levels.at(static_cast<std::size_t>(runs.level - 1));
  std::vector<double> everySecond;
  for (int s = 0; s <= static_cast<int>(std::floor(level.songSeconds())); ++s) everySecond.push_back(s);

  struct Run {
    std::string name;
    AutoplayRequest request;
  };
  const Run played[] = {
      {"perfect bot, Normal",
       {.level = runs.level, .difficulty = Difficulty::Normal, .bot = BotKind::Perfect}},
      {"perfect bot, Expert",
       {.level = runs.level, .difficulty = Difficulty::Expert, .bot = BotKind::Perfect}},
      {"random bot, Practice",
       {.level = runs.level,
        .difficulty = Difficulty::Practice,
        .bot = BotKind::Random,
        .seed = runs.randomSeed}},
  };
  for (Run run : played) {
    run.request.at = everySecond;
    const AutoplayOutcome outcome = runAutoplay(run.request);
    ASSERT_TRUE(outcome.results) << run.name << ": " << outcome.error;
    const AutoplayResults& r = *outcome.results;
    EXPECT_GT(r.kills, 10) << run.name << ": too little fighting to move the fighter";
    ASSERT_EQ(r.moments.size(), everySecond.size()) << run.name;
    float travelled = 0;
    for (const AutoplayMoment& m : r.moments) {
      EXPECT_GE(m.stage.fighterScreenX, bandLeft) << run.name << " at " << m.at << " s";
      EXPECT_LE(m.stage.fighterScreenX, bandRight) << run.name << " at " << m.at << " s";
      EXPECT_LE(m.stage.enemiesOnScreen, m.stage.enemiesInPlay) << run.name << " at " << m.at << " s";
      travelled = std::max(travelled, std::fabs(m.stage.fighterX));
    }
    // A fighter that stayed near the start would prove nothing about the camera.
    EXPECT_GT(travelled, bandReach) << run.name << ": the fighter never left the band around the start";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayStage,
                         testing::Values(LevelRuns{1, 3}, LevelRuns{2, 2}, LevelRuns{3, 1}, LevelRuns{4, 3},
                                         LevelRuns{5, 10}, LevelRuns{6, 3}),
                         [](const testing::TestParamInfo<LevelRuns>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace dojo::app
