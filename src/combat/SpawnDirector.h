// Turns the level director's beat ticks into a fight: takes enemies from pre-built pools,
// places each beat's group outside the field, keeps the left and right lists (front first),
// walks the enemies towards the fighter every frame, records live spawns for replays and
// plays recorded ones back. One per game scene, reached through instance(). Main thread.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/CombatTypes.h"
#include "combat/SpawnDisplay.h"
#include "platform/objects/SingletonComponent.h"
#include "platform/objects/Template.h"
#include "session/ChunkSet.h"
#include "session/EnemySet.h"
#include "session/RecordedPattern.h"
#include "session/RecordedSpawn.h"

namespace dojo::platform {
class Object;
}  // namespace dojo::platform

namespace dojo::combat {

using session::RecordedPattern;

class Enemy;

// One enemy pool: `count` copies of the template, kept under the pool's kind tag.
struct PoolSpec {
  std::string key;                   // "Grunt", "Grunt_fast", "Brute", "Raider" or "Miniboss"; unique
  platform::Template enemyTemplate;  // its clones' names contain the key
  int count = 0;
};

class SpawnDirector : public platform::SceneSingleton<SpawnDirector> {
 public:
  using EnemyList = std::vector<Enemy*>;

  // Designer values and scene references.
  std::vector<PoolSpec> poolSpecs;
  platform::Object* enemyContainer = nullptr;
  int maxActiveEnemies = 0;  // no new beat spawn while this many are listed
  float parrySlowFactor = 1;
  float missSlowFactor = 1;
  float pushBackBeats = 0;  // length of the push-back slide, in beats
  SpawnDisplay display;
  // The music's loudness over the next analysis frames, from the custom-track synchronisation;
  // without it (or without a value: no frame left ahead) custom tracks keep their chunk.
  std::function<std::optional<float>()> averageMagnitudeAhead;

  // Run-time state.
  EnemyList leftEnemies;  // front (nearest the fighter) first
  EnemyList rightEnemies;
  std::map<std::string, std::deque<platform::Object*>, std::less<>> pools;
  std::vector<Enemy*> sampleEnemies;
  session::EnemySet enemySetSlot;
  session::ChunkSet chunkSet;
  int sequenceIndex = 0;
  std::optional<session::Chunk> currentChunk;
  int beatIndex = 0;
  bool chunkLocked = false;  // forced chunk (tutorial): no automatic change
  bool spawningStopped = false;
  float enemySpeedFactor = 1;
  bool freezeActive = false;
  int freezeBeatsLeft = 0;
  platform::SequenceHandle slowTimer;
  int activeEnemyCount = 0;
  std::vector<session::RecordedSpawn> recordedSpawns;
  std::vector<RecordedPattern> recordedPatterns;
  int replaySpawnIndex = 0;
  int replayPatternIndex = 0;
  std::string spawnLog;

  // Level director.
  void setSpawnState(bool state, bool onlySpawn);
  void beatStep();
  void nextSequenceChunk();
  void chooseChunkByMagnitude();
  void clearField();
  // bpm / 100 × the tuning's enemySpeedMultiplier.
  float enemySpeedScale() const;

  // Fighter.
  void parrySlow();
  void missSlow();
  void clearForMiniboss();
  std::vector<session::PositionStamp> snapshotPositions() const;
  void grantCharge();

  // Enemies.
  void returnToPool(Enemy& enemy);
  void pushBackFront(bool isLeft);
  void moveFrontToOtherSide(bool isLeft);
  void removeThrowerById(const std::string& id);
  void showPatternSteps(const std::array<PatternStep, 4>& steps);
  void showMinibossPanel();
  void hideMinibossPanel();

  // Tutorial.
  void forceChunk(const session::Chunk& chunk);

  // Controls.
  void restart();
  // The scene leaving the level returns to: the one it was started from, else the menu of its
  // kind (the level list, the tournament or custom-track menu).
  std::string_view exitScene() const;
  void exitToMenu();
  // Leaves the level for that scene (the fight's clean-up first).
  void exitTo(std::string_view scene);
  void togglePauseTime();
  void freezeEnemies();

  // Places a group of entries, live or replayed.
  void spawnGroup(const std::vector<session::SpawnEntry>& entries);
  // Plays the current chunk's next beat spawn (recording it) unless something holds spawning.
  void spawnBeat();
  // Each frame: the walk and spacing of both lists.
  void moveEnemies();

 protected:
  void awakeInstance() override;
  void start() override;
  void update() override;

 private:
  void buildPools();
  platform::Sequence preloadEnemies();
  void spawnSide(const std::vector<const session::SpawnEntry*>& entries, bool isLeft);
  void insertGroup(EnemyList& list, const EnemyList& group);
  void playGate(bool isLeft);
  void playReplaySpawns();
  void pruneInactive(EnemyList& list);
  void moveList(EnemyList& list, bool isLeft, float dx);
  void updateZoneIndicators();
  void startSlow(float factor, float beats);
  void setMinibossPanelShown(bool shown);
  platform::Sequence slowRestore(float seconds);
  void giveMinibossPattern(Enemy& miniboss);

  bool replaying_ = false;
};

}  // namespace dojo::combat
