/*
 * Drives the spawner by hand and checks what it puts on the field, records, replays and slows.
 * SpawnRig builds a scene with the level director's own clock switched off, so a test sets tempo
 * and song time itself. In a normal game a test loads a chunk with play and calls beatStep once
 * per beat, which spawns that beat's entries and records them. In a replay the spawns come from
 * recordedSpawns as frames run, and beatStep adds none. Walking, slow timers and replayed spawns
 * advance only through engine.runFrame.
 */
#include "combat/SpawnDirector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "combat/Enemy.h"
#include "combat/StrikeRange.h"
#include "platform/helpers/Guid.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "session/GameTuning.h"
#include "session/LevelDirector.h"
#include "support/FakeFighter.h"

namespace dojo::combat {
namespace {

// Seconds per frame: 30 frames make one beat of 0.6 s, and 50 make one second.
constexpr double frame = 0.02;
constexpr float walkSpeed = 10;

// The lambda runs for each clone and attaches an Enemy built from the stored config. Clones carry
// the template's name with "(Clone)" added, which is how the tests tell the kinds apart.
platform::Template enemyTemplate(std::string name) {
  EnemyKindConfig config;
  config.maxHealth = 3;
  config.walkSpeed = walkSpeed;
  return platform::Template::withData(std::move(name), config, [](platform::Object& clone, const auto& data) {
    clone.addComponent<Enemy>(data);
  });
}

// Several tests use bonusAmount purely as a tag that shows which chunk an entry came from.
session::SpawnEntry entry(std::string path, bool isLeft, int bonusAmount = 0) {
  session::SpawnEntry e;
  e.path = std::move(path);
  e.isLeft = isLeft;
  e.bonusAmount = bonusAmount;
  return e;
}

// Each inner vector is one beat, and an empty one is a beat on which nothing spawns.
session::Chunk chunkOf(std::vector<std::vector<session::SpawnEntry>> beats) {
  session::Chunk chunk;
  for (auto& beat : beats) chunk.beatSpawns.push_back({std::move(beat)});
  return chunk;
}

// A stage 600 wide with the fighter at x 0, pools of grunts and fast grunts, a level director
// at 100 bpm past its start pause (not running its own clock) and a tuning multiplier of 1.
struct SpawnRig {
  // A replay's spawner takes its spawns from recordedSpawns instead of the beat ticks.
  explicit SpawnRig(bool replay = false) {
    platform::Scene& scene = engine.scenes().activeScene();
    range = &scene.createObject("Fighter").addComponent<StrikeRange>();
    range->stageWidth = 1000;
    // With the fighter at 0 the field ends at -300 and 300, which is where the first enemy of each
    // side appears.
    range->fieldWidth = 600;
    range->baseLeft = range->baseRight = 100;

    platform::Object& directors = scene.createObject("Directors");
    // The object stays inactive until all three components are attached, so none of them becomes
    // active without the others beside it.
    directors.setActive(false);
    director = &directors.addComponent<session::LevelDirector>();
    tuning = &directors.addComponent<session::GameTuning>();
    spawner = &directors.addComponent<SpawnDirector>();
    directors.setActive(true);
    director->setEnabled(false);
    director->introRunning = false;
    director->bpm = 100;
    // 60 / 100 bpm. It is set by hand because the disabled director does not keep it in step with
    // bpm.
    director->beatDuration = 0.6f;
    director->setup.isReplay = replay;
    tuning->enemySpeedMultiplier = 1;
    tuning->parrySlowBeats = 1;

    spawner->enemyContainer = &scene.createObject("Enemies");
    // The specs and the container have to be in place before the frame below, which builds the
    // pools from them. Six grunts are enough for the largest group spawned here without any being
    // returned.
    spawner->poolSpecs = {{"Grunt", enemyTemplate("Grunt"), 6},
                          {"Grunt_fast", enemyTemplate("Grunt_fast"), 2}};
    spawner->maxActiveEnemies = 20;
    spawner->parrySlowFactor = 0.5f;
    engine.runFrame(frame);  // scene start: the pools are built
  }

  // beatIndex counts within the current chunk, so it goes back to 0 together with the new chunk.
  void play(session::Chunk chunk) {
    spawner->currentChunk = std::move(chunk);
    spawner->beatIndex = 0;
  }

  float x(const Enemy* enemy) const { return enemy->object().transform().localPosition.x; }

  // Declared ahead of the engine, so the fighter is built first and outlives every object in the
  // scene.
  FakeFighter fighter;
  platform::Engine engine;
  StrikeRange* range = nullptr;
  session::LevelDirector* director = nullptr;
  session::GameTuning* tuning = nullptr;
  SpawnDirector* spawner = nullptr;
};

TEST(SpawnDirectorTest, AGroupIsPlacedOutsideTheFieldInARow) {
  SpawnRig rig;
  // Both "Enemies/Grunt" and plain "Grunt" draw from the pool named "Grunt". The right-side entry
  // sits in the middle of the group to show that each side counts its own row.
  rig.play(chunkOf({{entry("Enemies/Grunt", true), entry("Enemies/Grunt", true), entry("Grunt", false),
                     entry("Enemies/Grunt", true)}}));
  rig.spawner->beatStep();

  ASSERT_EQ(rig.spawner->leftEnemies.size(), 3u);
  ASSERT_EQ(rig.spawner->rightEnemies.size(), 1u);
  // Each further enemy on a side stands 5 units behind the one before it, and all but the last
  // have a follower.
  const float expectedX[] = {-300, -305, -310};
  const bool expectedFollower[] = {true, true, false};
  for (std::size_t i = 0; i < 3; ++i) {
    const Enemy* enemy = rig.spawner->leftEnemies[i];
    EXPECT_FLOAT_EQ(rig.x(enemy), expectedX[i]);
    EXPECT_EQ(enemy->hasFollower, expectedFollower[i]);
    EXPECT_TRUE(enemy->object().activeSelf());
    EXPECT_TRUE(platform::isGuidText(enemy->spawnId));
  }
  EXPECT_FLOAT_EQ(rig.x(rig.spawner->rightEnemies[0]), 300);
  EXPECT_FALSE(rig.spawner->rightEnemies[0]->hasFollower);

  // The recording names the live enemies by their spawn ids.
  ASSERT_EQ(rig.spawner->recordedSpawns.size(), 1u);
  const auto& recorded = rig.spawner->recordedSpawns[0].beatSpawn.entries;
  ASSERT_EQ(recorded.size(), 4u);
  // The recording keeps the order of the beat across both sides: entry 2 is the right-side enemy,
  // while entries 0, 1 and 3 are on the left.
  EXPECT_EQ(recorded[1].spawnId, rig.spawner->leftEnemies[1]->spawnId);
  EXPECT_EQ(recorded[2].spawnId, rig.spawner->rightEnemies[0]->spawnId);
  EXPECT_EQ(rig.spawner->beatIndex, 1);
}

TEST(SpawnDirectorTest, ABeatWithoutEntriesIsNotRecorded) {
  SpawnRig rig;
  rig.play(chunkOf({{}, {entry("Enemies/Grunt", true)}, {}}));
  for (int beat = 0; beat < 3; ++beat) rig.spawner->beatStep();
  ASSERT_EQ(rig.spawner->recordedSpawns.size(), 1u);
  EXPECT_EQ(rig.spawner->recordedSpawns[0].beatSpawn.entries.size(), 1u);
}

TEST(SpawnDirectorTest, ReplayedSpawnsWaitForTheStartPauseThenComeOnePerFrameOnceTheirTimeIsReached) {
  SpawnRig rig(true);
  session::SpawnEntry grunt = entry("Enemies/Grunt", true);
  // A replayed enemy takes this id as it stands; in a normal game the spawner gives out a fresh
  // guid.
  grunt.spawnId = "recorded-id";
  // Song time of each frame, and how many of the spawns (at 0, 0, 0 and 0.5) have played after it.
  rig.spawner->recordedSpawns = {{{{grunt}}, 0}, {{{grunt}}, 0}, {{{grunt}}, 0}, {{{grunt}}, 0.5f}};
  struct Step {
    bool intro;
    float songTime;
    int played;
  };
  // Three spawns are due at 0 but come one per frame, so the third arrives at 0.04. At 0.49 the
  // fourth still waits, and at 0.5 it is due because the time is inclusive. At 0.6 the list is
  // used up and the index stays at 4.
  const Step steps[] = {{true, 0, 0},      {true, 0, 0},      {false, 0, 1},    {false, 0.02f, 2},
                        {false, 0.04f, 3}, {false, 0.49f, 3}, {false, 0.5f, 4}, {false, 0.6f, 4}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.songTime);
    rig.director->introRunning = step.intro;
    rig.director->songTime = step.songTime;
    rig.engine.runFrame(frame);
    EXPECT_EQ(rig.spawner->replaySpawnIndex, step.played);
  }
  ASSERT_FALSE(rig.spawner->leftEnemies.empty());
  EXPECT_EQ(rig.spawner->leftEnemies[0]->spawnId, "recorded-id");
  // The beat ticks neither spawn nor record in a replay.
  rig.play(chunkOf({{entry("Enemies/Grunt", false)}}));
  rig.spawner->beatStep();
  EXPECT_TRUE(rig.spawner->rightEnemies.empty());
  EXPECT_EQ(rig.spawner->recordedSpawns.size(), 4u);
}

TEST(SpawnDirectorTest, AFastGruntOnlyOpensAnEmptySide) {
  SpawnRig rig;
  // On the second beat the left side already holds a grunt, so its fast grunt is dropped, while
  // the one for the empty right side appears.
  rig.play(chunkOf({{entry("Grunt", true)}, {entry("Grunt_fast", true), entry("Grunt_fast", false)}}));
  rig.spawner->beatStep();
  rig.spawner->beatStep();
  ASSERT_EQ(rig.spawner->leftEnemies.size(), 1u);
  EXPECT_EQ(rig.spawner->leftEnemies[0]->object().name(), "Grunt(Clone)");
  ASSERT_EQ(rig.spawner->rightEnemies.size(), 1u);
  EXPECT_EQ(rig.spawner->rightEnemies[0]->object().name(), "Grunt_fast(Clone)");
}

TEST(SpawnDirectorTest, AFullFieldHoldsTheBeatSpawn) {
  SpawnRig rig;
  rig.spawner->maxActiveEnemies = 2;
  rig.play(chunkOf({{entry("Grunt", true), entry("Grunt", false)}, {entry("Grunt", true)}}));
  rig.spawner->beatStep();
  rig.spawner->beatStep();
  EXPECT_EQ(rig.spawner->leftEnemies.size() + rig.spawner->rightEnemies.size(), 2u);
  // The held beat is not skipped: the index stays at 1, so the same entry is tried again on the
  // next beat.
  EXPECT_EQ(rig.spawner->beatIndex, 1);
  // Leaves one enemy against a limit of 2, which is room for the waiting spawn.
  rig.spawner->rightEnemies.clear();
  rig.spawner->beatStep();
  EXPECT_EQ(rig.spawner->leftEnemies.size(), 2u);
  EXPECT_EQ(rig.spawner->beatIndex, 2);
}

TEST(SpawnDirectorTest, TheDifficultySequenceIsWalkedAndItsLastChunkRepeats) {
  SpawnRig rig;
  // Each chunk is one beat whose entry carries its level (and its chunk) in bonusAmount.
  session::EnemySet set;
  set.mobLevels.push_back({false, 0, 0, 0, {chunkOf({{entry("Grunt", true, 0)}})}});
  set.mobLevels.push_back({false, 0, 0, 1, {chunkOf({{entry("Grunt", true, 1)}})}});
  set.mobLevels.push_back({false, 0, 0, 2, {chunkOf({{entry("Grunt", true, 2)}})}});
  rig.spawner->enemySetSlot = set;
  // Level 1 is left out, so simply walking mobLevels in order would give 0, 1, 2 and fail. Level 0
  // appears twice and is shown twice.
  rig.spawner->chunkSet.difficultySequence = {0, 0, 2};
  std::vector<int> shown;
  rig.spawner->display.showDifficulty = [&shown](int id) { shown.push_back(id); };
  // Loads the first chunk. From here beatStep moves along the sequence, since each chunk is used
  // up after one beat.
  rig.spawner->nextSequenceChunk();
  for (int beat = 0; beat < 5; ++beat) {
    rig.spawner->beatStep();
    rig.spawner->clearField();  // keeps the pool from running dry
  }
  std::vector<int> levels;
  for (const session::RecordedSpawn& spawn : rig.spawner->recordedSpawns)
    levels.push_back(spawn.beatSpawn.entries[0].bonusAmount);
  EXPECT_EQ(levels, (std::vector<int>{0, 0, 2, 2, 2}));
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 2}));  // past its end the sequence shows nothing new
  // One past the last entry. The index stops there while the chunk of level 2 goes on repeating
  // for beats four and five.
  EXPECT_EQ(rig.spawner->sequenceIndex, 3);
}

TEST(SpawnDirectorTest, ACustomTrackChoosesTheChunkOfTheLoudnessBandAheadFromTheDirectorsSet) {
  SpawnRig rig;
  rig.director->setup.isCustomTrack = true;
  // Bands written into the director's set after the spawner started, as on a ready track. Each
  // chunk's entry carries its level in bonusAmount; 9 is the chunk in play before the choice.
  session::EnemySet set;
  set.mobLevels.push_back({false, 0, 1, 0, {chunkOf({{entry("Grunt", true, 0)}})}});
  set.mobLevels.push_back({false, 1, 2, 1, {chunkOf({{entry("Grunt", true, 1)}})}});
  rig.director->setup.enemySet = set;
  struct Case {
    std::optional<float> ahead;
    int chunk;
  };
  // 1.0 is the top of the first band and the bottom of the second, and goes to the second. 5.0
  // lies in no band and nullopt means there is no reading ahead; both keep chunk 9.
  const Case cases[] = {{0.5f, 0}, {1.0f, 1}, {1.5f, 1}, {5.0f, 9}, {std::nullopt, 9}};
  for (const Case& c : cases) {
    rig.play(chunkOf({{entry("Grunt", true, 9)}}));
    // Moved off the start so that the reset to 0 can be seen even when the chunk is kept.
    rig.spawner->beatIndex = 1;
    rig.spawner->averageMagnitudeAhead = [&c] { return c.ahead; };
    rig.spawner->chooseChunkByMagnitude();
    ASSERT_TRUE(rig.spawner->currentChunk);
    EXPECT_EQ(rig.spawner->currentChunk->beatSpawns[0].entries[0].bonusAmount, c.chunk)
        << c.ahead.value_or(-1);
    EXPECT_EQ(rig.spawner->beatIndex, 0);  // a kept chunk starts again from its first beat
  }
}

TEST(SpawnDirectorTest, WalkingSpeedFollowsTheTempoAndBlastbeat) {
  struct Case {
    float bpm;
    bool blastbeat;
    float unitsPerSecond;
  };
  // The configured speed holds at 100 bpm and grows in proportion to the tempo: 200 bpm doubles
  // it, and blastbeat doubles it again to 40 units per second.
  const Case cases[] = {{100, false, walkSpeed}, {200, false, 2 * walkSpeed}, {200, true, 4 * walkSpeed}};
  for (const Case& c : cases) {
    SpawnRig rig;
    rig.director->bpm = c.bpm;
    rig.director->blastbeatMode = c.blastbeat;
    rig.play(chunkOf({{entry("Grunt", true), entry("Grunt", false)}}));
    rig.spawner->beatStep();
    // 50 frames of 0.02 s are one second, so the distance walked equals the speed.
    for (int i = 0; i < 50; ++i) rig.engine.runFrame(frame);
    SCOPED_TRACE(testing::Message() << c.bpm << " bpm, blastbeat " << c.blastbeat);
    EXPECT_NEAR(rig.x(rig.spawner->leftEnemies[0]), -300 + c.unitsPerSecond, 1e-3);
    EXPECT_NEAR(rig.x(rig.spawner->rightEnemies[0]), 300 - c.unitsPerSecond, 1e-3);
  }
}

TEST(SpawnDirectorTest, AFreezeIgnoresSlowdownsAndEndsOnTheSecondBeat) {
  SpawnRig rig;
  rig.spawner->parrySlow();
  EXPECT_FLOAT_EQ(rig.spawner->enemySpeedFactor, 0.5f);
  // The freeze replaces the slowdown already running, and the parrySlow that follows must not lift
  // the factor from 0 back to 0.5.
  rig.spawner->freezeEnemies();
  rig.spawner->parrySlow();
  EXPECT_FLOAT_EQ(rig.spawner->enemySpeedFactor, 0);
  // The stopped slow timer must not thaw the freeze early.
  for (int i = 0; i < 40; ++i) rig.engine.runFrame(frame);
  EXPECT_FLOAT_EQ(rig.spawner->enemySpeedFactor, 0);
  // The freeze is counted in beats rather than seconds: the first beatStep leaves it on and the
  // second ends it.
  rig.spawner->beatStep();
  EXPECT_TRUE(rig.spawner->freezeActive);
  rig.spawner->beatStep();
  EXPECT_FALSE(rig.spawner->freezeActive);
  EXPECT_FLOAT_EQ(rig.spawner->enemySpeedFactor, 1);
}

TEST(SpawnDirectorTest, AParrySlowdownWearsOffAfterItsBeats) {
  SpawnRig rig;
  // Lasts parrySlowBeats × beatDuration, here 1 × 0.6 s.
  rig.spawner->parrySlow();
  for (int i = 0; i < 29; ++i) rig.engine.runFrame(frame);  // 0.58 s of the 0.6 s
  EXPECT_FLOAT_EQ(rig.spawner->enemySpeedFactor, 0.5f);
  rig.engine.runFrame(frame);
  // One frame more than the 30 that make 0.6 s, so the result does not hang on how the summed
  // frame times round.
  rig.engine.runFrame(frame);
  EXPECT_FLOAT_EQ(rig.spawner->enemySpeedFactor, 1);
}

}  // namespace
}  // namespace dojo::combat
