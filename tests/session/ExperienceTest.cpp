/*
 * Tests how experience is earned and kept. ExperienceStore holds the running total in the
 * preferences database under "PLAYER_EXP", experienceReward works out what a run is worth, and
 * rewardExperience joins the two. The store tests reopen the database or read it raw, so they
 * judge what was really saved and not just what is in memory.
 */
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
#include "support/PreferencesFaults.h"
#include "support/TempFolder.h"

namespace dojo::session {
namespace {

using platform::Preferences;
using platform::test::TempFolder;

// The store is a component of an object in the engine's active scene. Every test declares its
// Preferences before the engine, so the engine is destroyed first.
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
    // The inner block closes the engine and the database before the same file is opened again; the
    // 65 found afterwards is 40 + 25 from disk.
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

// A value another program stored under "PLAYER_EXP" is never read as 0 and overwritten: it is
// kept, logged by key and value, and a reward is added to it only when its number is plain.
TEST(ExperienceStore, AValueOfAnotherTypeIsKeptAndOnlyAPlainNumberTakesTheReward) {
  struct Case {
    const char* stored;  // an SQL literal
    int reads;
    bool rewarded;
    const char* afterReward;
    const char* logged;
  };
  // Text and reals count as plain when they are exactly a whole number, and the rewarded total is
  // then stored as an integer. Values beyond int are read as its nearest limit, and 1000.5 is read
  // as 1000, yet both are refused a reward because saving the sum would lose the original. The
  // leading space in ' 1000' is enough to make it read as 0.
  const Case cases[] = {
      {"'1000'", 1000, true, "1050", "\"PLAYER_EXP\" holds the text \"1000\""},
      {"1000.0", 1000, true, "1050", "\"PLAYER_EXP\" holds the real number 1000.0"},
      {"5000000000", 2147483647, false, "5000000000", "\"PLAYER_EXP\" holds the integer 5000000000"},
      {"-5000000000", -2147483647 - 1, false, "-5000000000", "holds the integer -5000000000"},
      {"1000.5", 1000, false, "1000.5", "holds the real number 1000.5"},
      {"'lots'", 0, false, "'lots'", "holds the text \"lots\""},
      {"' 1000'", 0, false, "' 1000'", "holds the text \" 1000\""},
      {"x'03e8'", 0, false, "X'03E8'", "holds a blob of 2 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TempFolder folder;
    const auto file = folder / "preferences.db";
    // Written straight into the file before Preferences opens it, so the value keeps its foreign
    // type.
    ASSERT_TRUE(platform::test::storeRawPreference(file, "PLAYER_EXP", c.stored));
    platform::log::startCapture();
    {
      Preferences preferences(file);
      platform::Engine engine;
      ExperienceStore& store = addStore(engine, preferences);
      EXPECT_EQ(store.getExp(), c.reads);
      EXPECT_EQ(store.addExp(50), c.rewarded);
      // A refused reward must leave the total in memory unchanged too, not only the stored value.
      EXPECT_EQ(store.getExp(), c.rewarded ? c.reads + 50 : c.reads);
    }
    platform::log::stopCapture();
    // Read back once the inner block has closed the database. The captured log can still be
    // searched after capture has stopped.
    EXPECT_EQ(platform::test::rawPreference(file, "PLAYER_EXP"), c.afterReward);
    EXPECT_TRUE(platform::log::capturedContains(c.logged));
  }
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
  // The catalogue reward is set to 0, so whatever a custom run earns comes from its length and
  // difficulty alone.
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
  // Amounts are rounded up after the difficulty factor: 1.2f is slightly more than 1.2, so 720
  // times it lands just above 864 and becomes 865. A catalogue victory pays in full even after 5
  // seconds, while defeats and custom tracks earn nothing at 30 seconds.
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
  // Practice must not even create the key, which a stored total of 0 would do.
  EXPECT_FALSE(preferences.hasKey("PLAYER_EXP"));

  platform::log::startCapture();
  // The same run as the first row of the table above, now checked through to the stored total.
  EXPECT_EQ(rewardExperience(store, catalogRun(Difficulty::Expert, false, 90, 25)), 8);
  EXPECT_TRUE(platform::log::capturedContains("Rewarding player. Sog played: 90s"));
  platform::log::stopCapture();
  EXPECT_EQ(store.getExp(), 8);
}

}  // namespace
}  // namespace dojo::session
