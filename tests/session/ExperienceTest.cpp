#include <gtest/gtest.h>

#include <string>

#include "platform/helpers/Log.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "session/ExperienceReward.h"
#include "session/ExperienceStore.h"
#include "session/RunSummary.h"
#include "support/TempFolder.h"

namespace dojo::session {
namespace {

using platform::Preferences;
using platform::test::TempFolder;

ExperienceStore& addStore(platform::Engine& engine, Preferences& preferences) {
  return engine.scenes()
      .activeScene()
      .createObject("ExperienceStore")
      .addComponent<ExperienceStore>(preferences);
}

TEST(ExperienceStore, StartsAtZeroAndKeepsGainsAcrossReopen) {
  TempFolder folder;
  const auto file = folder / "preferences.db";
  {
    Preferences preferences(file);
    platform::Engine engine;
    ExperienceStore& store = addStore(engine, preferences);
    EXPECT_EQ(ExperienceStore::instance(), &store);
    EXPECT_EQ(store.getExp(), 0);
    EXPECT_TRUE(store.addExp(40));
    EXPECT_TRUE(store.addExp(25));
  }
  Preferences reopened(file);
  EXPECT_EQ(reopened.getInt("PLAYER_EXP"), 65);
  platform::Engine engine;
  ExperienceStore& store = addStore(engine, reopened);
  EXPECT_EQ(store.getExp(), 65);
  // Held at int's top rather than wrapping round to a negative total.
  EXPECT_TRUE(store.addExp(2147483647));
  EXPECT_EQ(store.getExp(), 2147483647);
}

RunSummary catalogRun(Difficulty difficulty, bool victory, float songTime, int expReward) {
  RunSummary run;
  run.difficulty = difficulty;
  run.victory = victory;
  run.songTime = songTime;
  run.expReward = expReward;
  return run;
}

RunSummary customRun(Difficulty difficulty, bool victory, float songTime) {
  RunSummary run = catalogRun(difficulty, victory, songTime, 0);
  run.isCustomTrack = true;
  return run;
}

TEST(ExperienceReward, ByModeLengthAndDifficulty) {
  RunSummary replay = catalogRun(Difficulty::Expert, true, 200, 25);
  replay.isReplay = true;
  struct Case {
    const char* what;
    RunSummary run;
    int expected;
  };
  const Case cases[] = {
      {"catalogue defeat after 90 s, Expert", catalogRun(Difficulty::Expert, false, 90, 25), 8},
      {"catalogue victory, however short", catalogRun(Difficulty::Normal, true, 5, 25), 25},
      {"catalogue victory, Hard", catalogRun(Difficulty::Hard, true, 100, 720), 865},
      {"catalogue defeat after 121 s", catalogRun(Difficulty::Normal, false, 121, 25), 10},
      {"catalogue defeat after 31 s, Hard", catalogRun(Difficulty::Hard, false, 31, 25), 4},
      {"catalogue defeat after 30 s", catalogRun(Difficulty::Expert, false, 30, 25), 0},
      {"custom track 90 s, defeat", customRun(Difficulty::Normal, false, 90), 20},
      {"custom track 301 s, Expert", customRun(Difficulty::Expert, true, 301), 90},
      {"custom track 30 s", customRun(Difficulty::Hard, true, 30), 0},
      {"Practice", catalogRun(Difficulty::Practice, true, 200, 25), 0},
      {"Practice custom track", customRun(Difficulty::Practice, true, 400), 0},
      {"replay", replay, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(experienceReward(c.run), c.expected) << c.what;
}

TEST(ExperienceReward, GrantsToTheStoreExceptInPractice) {
  TempFolder folder;
  Preferences preferences(folder / "preferences.db");
  platform::Engine engine;
  ExperienceStore& store = addStore(engine, preferences);

  EXPECT_EQ(rewardExperience(store, catalogRun(Difficulty::Practice, true, 200, 25)), 0);
  EXPECT_FALSE(preferences.hasKey("PLAYER_EXP"));

  platform::log::startCapture();
  EXPECT_EQ(rewardExperience(store, catalogRun(Difficulty::Expert, false, 90, 25)), 8);
  EXPECT_TRUE(platform::log::capturedContains("Rewarding player. Sog played: 90s"));
  platform::log::stopCapture();
  EXPECT_EQ(store.getExp(), 8);
}

}  // namespace
}  // namespace dojo::session
