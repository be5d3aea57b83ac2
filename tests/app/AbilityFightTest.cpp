// Abilities switched on in the shop change the next fight: at the level's start and again after
// a restart, through autoplay and the Battle scene.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "analysis/RhythmAnalyzer.h"
#include "app/AbilityAssembly.h"
#include "app/AutoplayCommand.h"
#include "app/AutoplayRun.h"
#include "app/BattleScene.h"
#include "app/CatalogSongCache.h"
#include "combat/AbilityManager.h"
#include "combat/PlayerFighter.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/helpers/Random.h"
#include "platform/input/Input.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "session/LevelCatalog.h"
#include "session/LevelDirector.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::test::TempFolder;
constexpr int shortSongBars = 8;

// Unlocks and switches on these abilities in the data folder's stored list, as the shop does.
void switchOn(const std::string& dataDir, const std::vector<std::string>& names) {
  // The engine made here ends with the function, so a later run learns of the choice through the
  // preferences file in this same data folder.
  const platform::DataFolders folders = platform::DataFolders::resolve(dataDir);
  // ASSERT_TRUE returns from this helper only, not from the calling test, which goes on with
  // whatever was stored by then.
  ASSERT_TRUE(folders.create());
  platform::Preferences preferences(folders.preferencesFile());
  platform::Engine engine;
  combat::AbilityManager* manager =
      ensureAbilityManager(engine.scenes().activeScene(), preferences, platform::Resources::shared());
  ASSERT_NE(manager, nullptr);
  // The tests switch on up to three abilities at once, so the limit is set before the first
  // activate.
  manager->maxActive = 3;
  for (const std::string& name : names) {
    ASSERT_TRUE(manager->unlock(name)) << name;
    ASSERT_TRUE(manager->activate(name)) << name;
  }
}

TEST(AbilityFight, SwitchedOnAbilitiesShowAsTheStartPauseEnds) {
  struct Case {
    std::vector<std::string> on;  // in the order of the definitions, as they apply
    AutoplayLevelStart start;     // Normal: 10 health, reach 230 each side, stage 1500
  };
  // The first row is the plain fight that the others are read against. In the second, health
  // starts at 13 over a maximum of 10, so the start value is not held to the maximum. In the
  // third, WideStance moves the reach from 230 to 280 on each side, and the stage grows by 300 to
  // 1800.
  const Case cases[] = {
      {{}, {10, 10, 0, 230, 230, 1500, 0}},
      // Reach boost: (460 + 120) / 2 − 230 = 60 more on each side.
      {{"HeadStart", "ExtraHeart", "LongReach"}, {13, 10, 0, 290, 290, 1500, 500}},
      {{"BigArena", "IronBody", "WideStance"}, {10, 15, 0, 280, 280, 1800, 0}},
      {{"StoredPower", "FullCharge"}, {10, 10, 5, 230, 230, 1500, 0}},
  };
  for (const Case& c : cases) {
    // A new folder for each row, so abilities stored for one row do not carry over to the next.
    TempFolder folder;
    switchOn(folder.path().string(), c.on);
    const AutoplayOutcome outcome =
        runAutoplay({.level = 1, .dataDir = folder.path().string(), .songBars = shortSongBars});
    ASSERT_TRUE(outcome.results) << outcome.error;
    const AutoplayResults& r = *outcome.results;
    const std::string what = c.on.empty() ? "none" : c.on.front();
    EXPECT_EQ(r.abilities, c.on) << what;
    EXPECT_EQ(r.levelStart.health, c.start.health) << what;
    EXPECT_EQ(r.levelStart.maxHealth, c.start.maxHealth) << what;
    EXPECT_EQ(r.levelStart.charges, c.start.charges) << what;
    EXPECT_FLOAT_EQ(r.levelStart.leftReach, c.start.leftReach) << what;
    EXPECT_FLOAT_EQ(r.levelStart.rightReach, c.start.rightReach) << what;
    EXPECT_FLOAT_EQ(r.levelStart.stageWidth, c.start.stageWidth) << what;
    EXPECT_EQ(r.levelStart.score, c.start.score) << what;
    // The keys come with abilities only, so the golden table's runs print as they always did.
    const nlohmann::json printed = nlohmann::json::parse(runJson({}, r));
    EXPECT_EQ(printed.contains("levelStart"), !c.on.empty()) << what;
    EXPECT_EQ(printed.contains("abilities"), !c.on.empty()) << what;
  }
}

TEST(AbilityFight, GivenNamesReplaceTheStoredOnesAndLevelStartCanBeAskedFor) {
  TempFolder folder;
  switchOn(folder.path().string(), {"ExtraHeart"});
  // The folder "other" has no abilities stored, so the list is empty and health is the plain 10;
  // the keys are printed all the same because --level-start asks for them.
  const CommandOutcome asked = runAutoplayCommand(
      {"autoplay", "--level", "1", "--json", "--level-start", "--data-dir", (folder / "other").string()});
  ASSERT_EQ(asked.exitCode, 0) << asked.errors;
  const nlohmann::json plain = nlohmann::json::parse(asked.output);
  EXPECT_EQ(plain["abilities"], nlohmann::json::array());
  EXPECT_EQ(plain["levelStart"]["health"], 10);

  // The stored ExtraHeart would start the fight at 13 health. Health 10 with a score of 500 shows
  // that HeadStart was taken in its place and not added to it.
  const AutoplayOutcome recorded = runAutoplay({.level = 1,
                                                .dataDir = folder.path().string(),
                                                .songBars = shortSongBars,
                                                .abilities = std::vector<std::string>{"HeadStart"}});
  ASSERT_TRUE(recorded.results) << recorded.error;
  EXPECT_EQ(recorded.results->abilities, std::vector<std::string>{"HeadStart"});
  EXPECT_EQ(recorded.results->levelStart.health, 10);
  EXPECT_EQ(recorded.results->levelStart.score, 500);
}

// A restart resets the fighter and the ranges first and applies the abilities on top, so reach
// abilities survive it.
TEST(AbilityFight, ReachAbilitiesHoldAfterARestart) {
  platform::Random::seedShared(1);
  TempFolder folder;
  platform::Resources resources{{DOJO_SOURCE_DATA_DIR}};
  platform::Preferences preferences{folder / "preferences.db"};
  platform::HeadlessAudioDevice device;
  platform::Input input;
  CatalogSongCache songs;
  platform::Engine engine;
  // The hook holds a reference to the device, which is declared before the engine and so outlives
  // it. Sound moves on by the unscaled time of each frame.
  engine.addHook(platform::FrameHook::Audio,
                 [&device](const platform::Time& time) { device.advance(time.unscaledDeltaTime()); });
  BattleServices services{engine, preferences, input, device.mixer(), &resources, folder / "cache"};
  registerBattleScenes(services);
  combat::AbilityManager* manager =
      ensureAbilityManager(engine.scenes().activeScene(), preferences, resources);
  ASSERT_NE(manager, nullptr);
  for (const char* name : {"ExtraHeart", "LongReach", "WideStance"}) {
    ASSERT_TRUE(manager->unlock(name));
    ASSERT_TRUE(manager->activate(name));
  }
  auto catalog = session::loadLevelCatalog(resources);
  ASSERT_TRUE(catalog) << catalog.error();
  // A copy, so the shorter song does not change the catalog's own level.
  session::CatalogLevel level = catalog->levels.front();
  level.song.bars = shortSongBars;
  ASSERT_TRUE(startCatalogQuickBattle(services, songs, level));

  // Gives false as long as there is no director or analyzer, so it can be asked from the first
  // frame on, before the level is in place.
  auto startPauseOver = [] {
    const session::LevelDirector* d = session::LevelDirector::instance();
    return d != nullptr && d->analyzer != nullptr && d->analyzer->isReady() && !d->introRunning;
  };
  // Round 0 reads the level's first start, round 1 the start after the restart made at the end of
  // round 0. Equal numbers in both show that the boosts are neither lost nor added a second time.
  for (int round = 0; round < 2; ++round) {
    // At most 3000 frames of 1/60 s, which is 50 seconds of game time; the assertion after it
    // tells a start that never came from one that did.
    engine.runHeadless(1.0 / 60, 3000, startPauseOver);
    ASSERT_TRUE(startPauseOver()) << "round " << round;
    const combat::StrikeRange* range = combat::StrikeRange::instance();
    // Boost (460 + 120) / 2 − 230 = 60, then a base of 230 + 50.
    EXPECT_FLOAT_EQ(range->baseLeft, 280) << "round " << round;
    EXPECT_FLOAT_EQ(range->leftReach, 340) << "round " << round;
    EXPECT_FLOAT_EQ(range->rightReach, 340) << "round " << round;
    EXPECT_EQ(combat::PlayerFighter::instance()->health, 13) << "round " << round;
    combat::SpawnDirector::instance()->restart();
    // The condition was true just before the restart, so one frame runs before it is asked again.
    engine.runFrame(1.0 / 60);
  }
}

}  // namespace
}  // namespace dojo::app
