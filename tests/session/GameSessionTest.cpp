/*
 * Exercises the session object that carries the player's choices from the menu scene into the
 * battle scene. The fixture registers both scenes with a real engine, loads the menu so that its
 * build step creates the session, and points the session at a temporary folder. Tests write enemy
 * and chunk sets there as XML, start a level, run frames and then look at the session, the active
 * scene and the captured log.
 */
#include "session/GameSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Image.h"
#include "platform/xml/Xml.h"
#include "session/SceneNames.h"
#include "support/TempFolder.h"

namespace dojo::session {
namespace {

using platform::KeyCode;

class GameSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().registerScene(std::string(SceneNames::mainMenu), {[](platform::Scene& s) {
                                    s.createObject("Session").addComponent<GameSession>();
                                  }});
    // The battle takes two build steps, so a background load passes through one half, the value
    // the progress image is checked for. Its second step also creates a session of its own, which
    // collides with the one brought from the menu.
    engine.scenes().registerScene(
        std::string(SceneNames::battle),
        {[](platform::Scene& s) { s.createObject("Stage"); },
         [](platform::Scene& s) { s.createObject("Session").addComponent<GameSession>(); }});
    ASSERT_TRUE(engine.scenes().loadScene(SceneNames::mainMenu));
    session = GameSession::instance();
    ASSERT_NE(session, nullptr);
    session->resources = &resources;
  }

  // Takes the name without its extension, while the session is given it with one:
  // writeSet("level1", ...) is loaded as "level1.xml". The stream is a temporary, so the file is
  // flushed and closed before the function returns.
  void writeSet(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(folder / "LevelSets");
    std::ofstream(folder / "LevelSets" / (name + ".xml")) << text;
  }

  // Builds a set the loader accepts: difficulty ids run from 0 to mobLevels - 1, and each level
  // has one chunk with one beat that spawns one enemy. Tests vary the number of levels, which
  // matters for custom tracks, or spoil one field to get a refusal.
  static EnemySet playableSet(int mobLevels) {
    EnemySet set;
    for (int id = 0; id < mobLevels; ++id) {
      SpawnEntry entry;
      entry.path = "Enemies/Grunt";
      MobLevel level;
      level.difficultyId = id;
      level.chunks.push_back(Chunk{{BeatSpawn{{entry}}}});
      set.mobLevels.push_back(level);
    }
    return set;
  }

  platform::test::TempFolder folder;
  platform::Resources resources{{folder.path()}};
  // Declared after the folder and the resources, so it is destroyed before them and the session
  // never holds a pointer to resources that are gone.
  platform::Engine engine;
  GameSession* session = nullptr;
};

TEST_F(GameSessionTest, DefaultsAndTheSecondInstanceRemovingItself) {
  EXPECT_EQ(session->difficulty, Difficulty::Practice);
  EXPECT_FALSE(session->isCustomTrack || session->isTournament || session->isReplay);
  EXPECT_EQ(session->expReward, 0);
  const KeyCode keys[] = {session->leftKey, session->rightKey, session->upKey,
                          session->downKey, session->pauseKey, session->restartKey};
  // Same order as the keys above, so the index printed on failure finds the binding: 3 is the down
  // key, expected to be 274.
  const int codes[] = {276, 275, 273, 274, 27, 13};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<int>(keys[i]), codes[i]) << i;

  session->difficulty = Difficulty::Hard;
  session->levelName = "Level3";
  ASSERT_TRUE(engine.scenes().loadScene(SceneNames::battle));
  engine.runFrame(1.0 / 60);  // the second session's destroy happens at the end of a frame
  EXPECT_EQ(GameSession::instance(), session);
  EXPECT_EQ(session->difficulty, Difficulty::Hard);
  EXPECT_EQ(session->levelName, "Level3");
  int sessions = 0;
  for (platform::Object* object : engine.scenes().liveObjects())
    sessions += object->getComponent<GameSession>() ? 1 : 0;
  EXPECT_EQ(sessions, 1);
}

TEST_F(GameSessionTest, TheLevelSetupCarriesTheSessionsChoices) {
  session->difficulty = Difficulty::Expert;
  session->isCustomTrack = session->isTournament = session->isReplay = true;
  session->track.clip = std::make_shared<platform::AudioClip>("song", 4, 1, 44100);
  session->track.bpm = 128;
  session->track.cover = "covers/night";
  session->track.avgMagnitude = 0.25f;
  session->track.maxMagnitude = 0.75f;
  session->levelName = "Level4";
  session->leaderboardName = "Level4Board";
  session->nextLevelKey = "Level5Board";
  session->trackTitle = "Night Drive";
  session->expReward = 40;
  session->enemySet = playableSet(2);
  session->chunkSet = ChunkSet{{0, 1}};

  const LevelSetup setup = session->levelSetup();
  EXPECT_EQ(setup.difficulty, Difficulty::Expert);
  EXPECT_TRUE(setup.isCustomTrack && setup.isTournament && setup.isReplay);
  EXPECT_FALSE(setup.tutorial || setup.testLevel);  // the scene's own, not the session's
  EXPECT_EQ(setup.clip, session->track.clip);
  EXPECT_EQ(setup.bpm, 128);
  EXPECT_EQ(setup.cover, "covers/night");
  EXPECT_EQ(setup.avgMagnitude, 0.25f);
  EXPECT_EQ(setup.maxMagnitude, 0.75f);
  EXPECT_EQ(setup.levelName, "Level4");
  EXPECT_EQ(setup.leaderboardName, "Level4Board");
  EXPECT_EQ(setup.nextLevelKey, "Level5Board");
  EXPECT_EQ(setup.trackTitle, "Night Drive");
  EXPECT_EQ(setup.expReward, 40);
  EXPECT_EQ(setup.enemySet, session->enemySet);
  EXPECT_EQ(setup.chunkSet, session->chunkSet);
}

TEST_F(GameSessionTest, StartLevelLoadsTheSetsAndTheBattleInTheBackground) {
  writeSet("level1", platform::toXml(playableSet(2)));
  ChunkSet chunks;
  chunks.difficultySequence = {0, 1, 0};
  writeSet("level1_chunks", platform::toXml(chunks));
  platform::Image progress;
  progress.fillAmount = 0;

  const platform::Status started =
      session->startLevel("Board", "First", "level1.xml", "level1_chunks.xml", &progress);
  ASSERT_TRUE(started.ok()) << started.error();
  // Both sets are in the session as soon as the call returns, before a frame has run; only the
  // scene change is left to the frames below.
  ASSERT_TRUE(session->enemySet && session->chunkSet);
  EXPECT_EQ(session->enemySet->mobLevels.size(), 2u);
  EXPECT_EQ(session->chunkSet->difficultySequence, chunks.difficultySequence);
  engine.runHeadless(1.0 / 60, 10,
                     [&] { return engine.scenes().activeScene().name() == SceneNames::battle; });
  EXPECT_EQ(engine.scenes().activeScene().name(), SceneNames::battle);
  // Half the build steps had run in the last frame before the switch; after it the menu's image
  // is gone and left alone.
  EXPECT_FLOAT_EQ(progress.fillAmount, 0.5f);
  engine.runFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(progress.fillAmount, 0.5f);

  // On a custom track the chunk set stays empty; five mob levels are needed for its bands.
  session->isCustomTrack = true;
  writeSet("custom", platform::toXml(playableSet(5)));
  // The session still holds the chunk set of the first start and is given a chunk file again, so
  // the empty result shows that the custom track clears it.
  ASSERT_TRUE(session->startLevel("", "", "custom.xml", "level1_chunks.xml", nullptr).ok());
  EXPECT_FALSE(session->chunkSet.has_value());
}

TEST_F(GameSessionTest, AnUnplayableLevelSetDoesNotStartAndKeepsWhatTheSessionHeld) {
  writeSet("good", platform::toXml(playableSet(1)));
  writeSet("broken", "<EnemySet><mobLevels><MobLevel>");
  EnemySet unknownKind = playableSet(1);
  unknownKind.mobLevels[0].chunks[0].beatSpawns[0].entries[0].path = "Enemies/Dragon";
  writeSet("unknown", platform::toXml(unknownKind));
  writeSet("few", platform::toXml(playableSet(2)));
  ASSERT_TRUE(session->loadSets("good.xml", "").ok());
  // A copy, not a reference, so that a failed start overwriting the set would show up in the
  // comparison.
  const EnemySet held = *session->enemySet;

  struct Case {
    const char* enemySet;
    bool custom;
    const char* mentions;
  };
  const Case cases[] = {
      {"missing.xml", false, "missing"},
      {"broken.xml", false, "broken"},
      {"unknown.xml", false, "Dragon"},
      {"few.xml", true, "needs 5"},
  };
  for (const Case& c : cases) {
    session->isCustomTrack = c.custom;
    platform::log::startCapture();
    const platform::Status started = session->startLevelWithPaths(c.enemySet, "", nullptr);
    platform::log::stopCapture();
    EXPECT_FALSE(started.ok()) << c.enemySet;
    EXPECT_NE(started.error().find(c.mentions), std::string::npos) << started.error();
    EXPECT_TRUE(platform::log::capturedContains("The level does not start")) << c.enemySet;
    EXPECT_EQ(*session->enemySet, held) << c.enemySet;
    // No background load was begun, so the battle scene cannot follow a few frames later.
    EXPECT_EQ(session->battleLoad(), nullptr) << c.enemySet;
  }
}

}  // namespace
}  // namespace dojo::session
