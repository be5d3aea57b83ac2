// The golden table: every catalogue level × difficulty × bot × seed, played now, must print
// exactly what tests/data/autoplay-golden.json recorded (bench/make-autoplay-golden.sh wrote
// it). A reshaping of the fight's code keeps it; a deliberate change of the fight regenerates
// it in a commit of its own.
#include "app/AutoplayCommand.h"
#include "app/AutoplayRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "platform/helpers/EnumNames.h"
#include "session/Difficulty.h"

namespace dojo::app {
namespace {

struct GoldenRun {
  AutoplayRequest request;
  std::string label;
  nlohmann::json results;
};

const std::vector<nlohmann::json>& goldenRuns() {
  static const std::vector<nlohmann::json> runs = [] {
    std::ifstream file(DOJO_TEST_DATA_DIR "/autoplay-golden.json");
    const nlohmann::json table = nlohmann::json::parse(file, nullptr, /*allow_exceptions=*/false);
    return table.is_object() ? table.value("runs", std::vector<nlohmann::json>{})
                             : std::vector<nlohmann::json>{};
  }();
  return runs;
}

BotKind botNamed(const std::string& name) { return platform::enumFromName<BotKind>(name).value(); }

session::Difficulty difficultyNamed(const std::string& name) {
  return platform::enumFromName<session::Difficulty>(name).value();
}

// The runs of one level at one difficulty: every bot and seed.
std::vector<GoldenRun> runsOf(int level, const std::string& difficulty) {
  std::vector<GoldenRun> found;
  for (const nlohmann::json& run : goldenRuns()) {
    if (run.at("level") != level || run.at("difficulty") != difficulty) continue;
    GoldenRun golden;
    golden.request.level = level;
    golden.request.difficulty = difficultyNamed(difficulty);
    golden.request.bot = botNamed(run.at("bot"));
    golden.request.seed = run.at("seed");
    golden.label = run.at("bot").get<std::string>() + " bot, seed " + std::to_string(golden.request.seed);
    golden.results = run.at("results");
    found.push_back(std::move(golden));
  }
  return found;
}

TEST(AutoplayGolden, TheTableHoldsEveryLevelDifficultyBotAndSeed) {
  // 6 levels × 4 difficulties × 3 bots × 3 seeds: a table that lost rows would pass silently.
  EXPECT_EQ(goldenRuns().size(), 6u * 4u * 3u * 3u);
}

class AutoplayGoldenLevel : public testing::TestWithParam<std::tuple<int, std::string>> {};

TEST_P(AutoplayGoldenLevel, PlaysAsRecorded) {
  const auto& [level, difficulty] = GetParam();
  const std::vector<GoldenRun> runs = runsOf(level, difficulty);
  ASSERT_EQ(runs.size(), 9u);
  for (const GoldenRun& run : runs) {
    const AutoplayOutcome outcome = runAutoplay(run.request);
    ASSERT_TRUE(outcome.results.has_value()) << run.label << ": " << outcome.error;
    const nlohmann::json now = nlohmann::json::parse(resultsJson(*outcome.results));
    EXPECT_EQ(now, run.results) << "level " << level << ", " << difficulty << ", " << run.label
                                << "\n  now:      " << now.dump() << "\n  recorded: " << run.results.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayGoldenLevel,
                         testing::Combine(testing::Range(1, 7),
                                          testing::Values("Practice", "Normal", "Hard", "Expert")),
                         [](const auto& info) {
                           return "Level" + std::to_string(std::get<0>(info.param)) + "_" +
                                  std::get<1>(info.param);
                         });

}  // namespace
}  // namespace dojo::app
