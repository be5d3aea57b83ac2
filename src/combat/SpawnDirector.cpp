/*
 * Runs two clocks over one pair of enemy lists. Beat ticks enter through beatStep, which picks a
 * chunk, takes its next beat and hands the entries to spawnGroup; update runs each frame, where a
 * replay feeds its recorded spawns into the same spawnGroup, then finished enemies are pruned, the
 * rest walk and the zone highlights follow. Enemies circulate between the pools and the lists, so
 * code that drops one from a list also has to return it to its pool. Slow, freeze and stop all act
 * through the shared enemySpeedFactor, and the last writer wins.
 */
#include "combat/SpawnDirector.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "combat/Enemy.h"
#include "combat/FighterTarget.h"
#include "combat/StrikeRange.h"
#include "platform/helpers/Guid.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Time.h"
#include "platform/services/Advertising.h"
#include "platform/xml/XmlValues.h"
#include "session/EnemyKinds.h"
#include "session/GameTuning.h"
#include "session/LevelDirector.h"
#include "session/MenuAudio.h"
#include "session/SceneNames.h"

namespace dojo::combat {

namespace {

// Parked pool objects wait here, far off the stage.
constexpr float parkedX = -1000;
constexpr double preloadSeconds = 0.05;
// Spacing of the entries of one side's group, outwards from the field edge.
constexpr float groupSpacing = 5;
// An enemy that overtook the one in front is put back this far behind it.
constexpr float overtakeGap = 10;
// Pool keys in the order an enemy's name is tested: "Grunt_fast" contains "Grunt".
constexpr std::array<std::string_view, 5> poolKeysByName{"Grunt_fast", "Grunt", "Brute", "Raider",
                                                         "Miniboss"};

// These helpers look the singletons up on each call and fall back to null or 0, so the callers
// below work in a scene that has no fighter, range or level director.
FighterTarget* fighter() { return FighterTarget::instance(); }
float fighterX() { return fighter() != nullptr ? fighter()->currentX() : 0.0f; }
float fieldWidth() {
  const StrikeRange* range = StrikeRange::instance();
  return range != nullptr ? range->fieldWidth : 0.0f;
}
float songTime() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr ? director->songTime : 0.0f;
}
const session::LevelSetup* levelSetup() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr ? &director->setup : nullptr;
}
float beatDuration() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr ? director->beatDuration : 0.0f;
}

}  // namespace

void SpawnDirector::awakeInstance() {}

// Clears the run's state before anything can spawn, then builds the pools and, where a difficulty
// sequence drives the level, picks the first chunk.
void SpawnDirector::start() {
  spawnLog.clear();
  const session::LevelSetup* setup = levelSetup();
  replaying_ = setup != nullptr && setup->isReplay;
  if (replaying_) {
    // The scene assembly copies the replay's spawns and patterns in before the first frame.
    replaySpawnIndex = replayPatternIndex = 0;
  } else {
    recordedSpawns.clear();
    recordedPatterns.clear();
  }
  time().setTimeScale(1);

  if (setup == nullptr) {
    platform::log::info("LevelManager not found!");
  } else {
    // A level without sets gets empty ones: nextSequenceChunk then finds no sequence entry and
    // leaves currentChunk as it is.
    enemySetSlot = setup->enemySet.value_or(session::EnemySet{});
    chunkSet = setup->chunkSet.value_or(session::ChunkSet{});
    beatIndex = sequenceIndex = 0;
  }
  buildPools();
  // A custom track outside a tournament gets no chunk here, and beatStep spawns nothing while
  // currentChunk is empty; chooseChunkByMagnitude or forceChunk can supply one.
  if (setup != nullptr && (!setup->isCustomTrack || setup->isTournament)) nextSequenceChunk();
}

// Creates every enemy up front, inactive and parked, so a spawn only takes one from a deque. The
// first copy of each pool also becomes a sample for the preload.
void SpawnDirector::buildPools() {
  sampleEnemies.clear();
  for (const PoolSpec& poolSpec : poolSpecs) {
    // try_emplace leaves an existing pool untouched, so with a repeated key the first spec's
    // copies stay and the later spec is skipped.
    auto [slot, added] = pools.try_emplace(poolSpec.key);
    if (!added) {
      platform::log::error("Enemy pool key used twice: " + poolSpec.key);
      continue;
    }
    for (int i = 0; i < poolSpec.count; ++i) {
      platform::Transform parked;
      parked.localPosition = {parkedX, 0, 0};
      platform::Object& copy = enemyContainer != nullptr
                                   ? poolSpec.enemyTemplate.instantiate(*enemyContainer, parked)
                                   : poolSpec.enemyTemplate.instantiate(scene(), parked);
      slot->second.push_back(&copy);
      copy.setActive(false);
      if (i == 0) {
        if (auto* enemy = copy.getComponent<Enemy>()) sampleEnemies.push_back(enemy);
      }
    }
  }
  startSequence(preloadEnemies());
}

// Shows one sample of each pool, with its armour and strong visuals, for a moment at the parked
// position, then hides it again. It is a coroutine, so start() goes on while it waits.
platform::Sequence SpawnDirector::preloadEnemies() {
  // Every kind is drawn once before the fight, so the first real spawn causes no stall.
  for (Enemy* enemy : sampleEnemies) {
    enemy->object().setActive(true);
    if (enemy->armorVisual != nullptr) enemy->armorVisual->setActive(true);
    if (enemy->strongVisual != nullptr) enemy->strongVisual->setActive(true);
  }
  // The samples stay in their pools during this wait, so a beat can take one; that is why the
  // lists are checked before anything is hidden.
  co_await platform::seconds(preloadSeconds);
  for (Enemy* enemy : sampleEnemies) {
    // A sample already spawned for real stays in the fight.
    const bool listed = std::ranges::count(leftEnemies, enemy) + std::ranges::count(rightEnemies, enemy) > 0;
    if (!listed) enemy->object().setActive(false);
  }
  platform::log::info("Preloaded");
}

// `state` true means stop. With onlySpawn the enemies already on the field keep their speed;
// otherwise they halt with the spawning, or return to full speed when it resumes.
void SpawnDirector::setSpawnState(bool state, bool onlySpawn) {
  spawningStopped = state;
  if (!onlySpawn) enemySpeedFactor = state ? 0.0f : 1.0f;
}

// One tick of the music: changes the chunk if the last one is used up, spawns a beat, then counts
// down a freeze. The early returns for a test level and the intro skip the countdown as well.
void SpawnDirector::beatStep() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  if (director != nullptr && director->setup.testLevel) return;
  if (director != nullptr && director->introRunning) {
    platform::log::info("NO spawn!!! Init Time!!");
    return;
  }

  if (currentChunk) {
    // The change happens on the tick after the last beat. A chunk of 8 beats plays indices 0 to 7;
    // the ninth tick finds beatIndex 8, picks a chunk and spawns its beat 0 at once. A locked
    // chunk skips the change, and spawnBeat's own bounds check then ends the spawning.
    if (beatIndex >= static_cast<int>(currentChunk->beatSpawns.size()) && !chunkLocked) {
      if (director != nullptr && director->setup.isCustomTrack) {
        chooseChunkByMagnitude();
      } else {
        nextSequenceChunk();
      }
    }
    spawnBeat();
  }

  if (freezeActive) {
    if (freezeBeatsLeft > 0) {
      --freezeBeatsLeft;
    } else {
      freezeActive = false;
      enemySpeedFactor = 1;
    }
  }
}

// Takes the next difficulty id and draws a random chunk from the levels that carry it; if several
// match, the last one with a chunk wins. Once the sequence is used up, the current chunk starts
// again from beat 0.
void SpawnDirector::nextSequenceChunk() {
  const auto& sequence = chunkSet.difficultySequence;
  if (sequenceIndex < static_cast<int>(sequence.size())) {
    const int id = sequence[static_cast<std::size_t>(sequenceIndex)];
    if (display.showDifficulty) display.showDifficulty(id);
    for (const session::MobLevel& level : enemySetSlot.mobLevels) {
      if (level.difficultyId != id) continue;
      // A level without chunks gives none; the chunk in play then goes on.
      if (auto chunk = level.randomChunk()) currentChunk = std::move(chunk);
      // A replay plays the recorded blastbeat start instead (see the level director).
      if (level.isBlastbeat && !replaying_) {
        if (session::LevelDirector* director = session::LevelDirector::instance())
          director->enableBlastbeat();
      }
    }
    // Advances even when no level matched the id, so an unknown difficulty costs one step and
    // cannot hold up the sequence.
    ++sequenceIndex;
  }
  beatIndex = 0;
}

// Picks the chunk by the loudness ahead instead of by the sequence; a tournament keeps to the
// sequence. Without a loudness value the current chunk repeats from beat 0.
void SpawnDirector::chooseChunkByMagnitude() {
  const session::LevelSetup* setup = levelSetup();
  if (setup != nullptr && setup->isTournament) {
    nextSequenceChunk();
    return;
  }
  const std::optional<float> ahead = averageMagnitudeAhead ? averageMagnitudeAhead() : std::nullopt;
  if (ahead) {
    const float m = *ahead;
    platform::log::info("Current avg mag: " + platform::xml::formatFloat(m));
    // The loudness bands are written into the level's set when the track is ready, after this
    // director copied its set at scene start: the level director's set holds them.
    const session::EnemySet& set = setup != nullptr && setup->enemySet ? *setup->enemySet : enemySetSlot;
    // A later matching level overrides an earlier one: a shared band boundary picks the higher band.
    for (const session::MobLevel& level : set.mobLevels) {
      if (!level.contains(m)) continue;
      if (auto chunk = level.randomChunk()) currentChunk = std::move(chunk);
      platform::log::info("Setting spawn chunk custom. Difficulty: " + std::to_string(level.difficultyId));
    }
  }
  beatIndex = 0;
}

void SpawnDirector::spawnBeat() {
  // Counted afresh because hits and earlier spawns can change the lists between two updates.
  activeEnemyCount = static_cast<int>(leftEnemies.size() + rightEnemies.size());
  // A return here leaves beatIndex alone, so a held beat is tried again on the next tick and not
  // lost. The limit is tested before the group is added: with a limit of 6 and 5 listed, a beat of
  // 3 still spawns and makes 8.
  if (replaying_ || !currentChunk || spawningStopped || activeEnemyCount >= maxActiveEnemies ||
      beatIndex >= static_cast<int>(currentChunk->beatSpawns.size())) {
    return;
  }
  session::BeatSpawn& live = currentChunk->beatSpawns[static_cast<std::size_t>(beatIndex)];
  const float now = songTime();
  session::BeatSpawn recorded;
  for (session::SpawnEntry& entry : live.entries) {
    // The id is written into the chunk's own entry, so the recorded copy and the spawned enemy
    // share it. A chunk that plays again gets new ids.
    entry.spawnId = platform::newGuid();
    spawnLog +=
        "RECORD beatspawn. Mob = " + entry.spawnId + "   time = " + platform::xml::formatFloat(now) + "\n";
    recorded.entries.push_back(entry);
  }
  // A beat without entries is a rest: nothing is recorded, but beatIndex still moves on.
  if (!recorded.entries.empty()) recordedSpawns.push_back({std::move(recorded), now});
  spawnGroup(live.entries);
  ++beatIndex;
}

// Splits the group by side and keeps the order within each. The pointers refer into `entries`,
// which must stay unchanged until both sides are placed. Left always goes first, so live and
// replayed groups take pool objects in the same order.
void SpawnDirector::spawnGroup(const std::vector<session::SpawnEntry>& entries) {
  std::vector<const session::SpawnEntry*> left;
  std::vector<const session::SpawnEntry*> right;
  for (const session::SpawnEntry& entry : entries) (entry.isLeft ? left : right).push_back(&entry);
  spawnSide(left, true);
  spawnSide(right, false);
}

// Places one side's entries from the field edge outwards and adds them to the list as one block at
// the end. An entry that cannot be spawned is skipped and the others still come.
void SpawnDirector::spawnSide(const std::vector<const session::SpawnEntry*>& entries, bool isLeft) {
  EnemyList& list = isLeft ? leftEnemies : rightEnemies;
  EnemyList group;
  const float edge = fieldWidth() / 2;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const session::SpawnEntry& entry = *entries[i];
    if (entry.path.empty()) {
      platform::log::info("NO SUCH ENEMY: " + entry.path);
      continue;
    }
    const auto kind = session::findEnemyKind(entry.kind());
    if (!kind) continue;
    // The fast grunt only opens a side: it would run through a queue.
    if (kind->kind == "Grunt_fast" && !list.empty()) continue;

    auto pool = pools.find(kind->pool);
    if (pool == pools.end() || pool->second.empty()) {
      platform::log::error("No free enemy in the pool " + std::string(kind->pool));
      continue;
    }
    // Only looked at here. The object leaves the pool after the checks below, so a refused spawn
    // loses nothing.
    platform::Object& object = *pool->second.front();
    auto* enemy = object.getComponent<Enemy>();
    if (enemy == nullptr) {
      platform::log::error("The pool " + std::string(kind->pool) +
                           " holds an object without an enemy: " + object.name());
      continue;
    }
    // The kind logs why; the object stays pooled.
    if (!enemy->canSpawn()) continue;
    pool->second.pop_front();

    // Setup comes before the pattern step, which either records the pattern this miniboss now has
    // or replaces it with the recorded one.
    enemy->setup(isLeft, entry.boxForward, entry.boxBack, entry.bonusType, entry.bonusAmount,
                 kind->toughness);
    if (kind->kind == "Miniboss" && enemy->isPatternMiniboss()) giveMinibossPattern(*enemy);

    enemy->spawnId = entry.spawnId;
    if (enemyContainer != nullptr && object.parent() != enemyContainer) object.setParent(enemyContainer);
    // Uses the entry's index, so a skipped entry leaves its place empty. With the fighter at 0 and
    // a field 40 wide, the left entries stand at -20, -25 and -30.
    const float spacing = groupSpacing * static_cast<float>(i);
    platform::Transform& t = object.transform();
    t.localScale = {1, 1, 1};
    t.localPosition = {isLeft ? fighterX() - edge - spacing : fighterX() + edge + spacing, 0, 0};
    // Activated after it is placed, so it is not shown at its parked position.
    object.setActive(true);
    enemy->hasFollower = i + 1 < entries.size();
    group.push_back(enemy);
    // This sends off everyone listed on both sides. The miniboss is still only in `group`, so it
    // stays, and insertGroup then adds it to the emptied list.
    if (enemy->isPatternMiniboss()) showMinibossPanel();
  }
  if (group.empty()) return;
  playGate(isLeft);
  insertGroup(list, group);
}

// Patterns are matched by order of appearance, not by id: the first pattern miniboss of a replay
// takes the first record. When the records run out, the miniboss keeps what setup gave it.
void SpawnDirector::giveMinibossPattern(Enemy& miniboss) {
  if (replaying_) {
    if (replayPatternIndex < static_cast<int>(recordedPatterns.size())) {
      miniboss.applyPatternRecord(recordedPatterns[static_cast<std::size_t>(replayPatternIndex)]);
      ++replayPatternIndex;
    }
  } else {
    recordedPatterns.push_back(miniboss.makePatternRecord());
  }
}

void SpawnDirector::insertGroup(EnemyList& list, const EnemyList& group) {
  // A new group goes behind the enemies already on the field, but in front of the tails of
  // earlier groups still waiting outside it, so groups do not interleave.
  const float edge = fieldWidth() / 2;
  std::size_t at = list.size();
  while (at > 0 && list[at - 1]->hasFollower && std::fabs(list[at - 1]->offset()) > edge) --at;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), group.begin(), group.end());
}

void SpawnDirector::playGate(bool isLeft) {
  // Without a gate the shared random sequence is left alone.
  if (!display.playGate) return;
  // A draw of 1 reaches the default branch and shows no gate state, though it still uses up a
  // number of the shared sequence.
  switch (platform::Random::shared().rangeInclusive(0, 4)) {
    case 0:
      display.playGate(isLeft, "beat_1");
      break;
    case 2:
      display.playGate(isLeft, "beat_2");
      break;
    case 3:
      display.playGate(isLeft, "beat_3");
      break;
    case 4:
      display.playGate(isLeft, "beat_4");
      break;
    default:
      break;
  }
}

// Pruning comes before the walk because each enemy keeps its distance from the one listed ahead,
// and a finished enemy would still hold that place. The highlights come last, so they see this
// frame's positions.
void SpawnDirector::update() {
  playReplaySpawns();
  const session::LevelDirector* director = session::LevelDirector::instance();
  if (director != nullptr && director->paused) return;
  pruneInactive(leftEnemies);
  pruneInactive(rightEnemies);
  activeEnemyCount = static_cast<int>(leftEnemies.size() + rightEnemies.size());
  moveEnemies();
  updateZoneIndicators();
}

void SpawnDirector::playReplaySpawns() {
  // At most one recorded spawn is played per frame; if two are due, the second follows in the next
  // frame.
  if (!replaying_ || replaySpawnIndex >= static_cast<int>(recordedSpawns.size())) return;
  // Live spawns come on beat ticks, never in the start pause, whose song time stands at 0.
  const session::LevelDirector* director = session::LevelDirector::instance();
  if (director != nullptr && director->introRunning) return;
  const session::RecordedSpawn& next = recordedSpawns[static_cast<std::size_t>(replaySpawnIndex)];
  const float now = songTime();
  // The live spawn came in the director's update of the frame whose song time this is; this
  // update follows it in the same frame.
  if (now < next.time) return;
  spawnLog += "PLAY beatspawn. Mobs = " + std::to_string(next.beatSpawn.entries.size()) +
              " time = " + platform::xml::formatFloat(next.time) +
              "  currTime = " + platform::xml::formatFloat(now) +
              "  diff = " + platform::xml::formatFloat(now - next.time) + "\n";
  ++replaySpawnIndex;
  spawnGroup(next.beatSpawn.entries);
}

void SpawnDirector::pruneInactive(EnemyList& list) {
  // An enemy that finished its death or run-off while still listed leaves the list here.
  for (auto it = list.begin(); it != list.end();) {
    if ((*it)->object().activeSelf()) {
      ++it;
      continue;
    }
    // Pooled before the erase, while the iterator still points at the enemy.
    returnToPool(**it);
    it = list.erase(it);
  }
}

// At 120 bpm and a multiplier of 10 this gives 1.2 × 10 = 12. Without a level director or tuning
// it is 0 and the enemies stand still.
float SpawnDirector::enemySpeedScale() const {
  const session::LevelDirector* director = session::LevelDirector::instance();
  const session::GameTuning* tuning = session::GameTuning::instance();
  const float bpm = director != nullptr ? director->bpm : 0.0f;
  const float multiplier = tuning != nullptr ? tuning->enemySpeedMultiplier : 0.0f;
  return bpm / 100 * multiplier;
}

void SpawnDirector::moveEnemies() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  const float blastbeat = director != nullptr && director->blastbeatMode ? 2.0f : 1.0f;
  const float dt = static_cast<float>(time().deltaTime());
  // The distance for a walkSpeed of 1. With dt 0.02, a slow factor of 0.5, a scale of 12 and
  // blastbeat on, it is 0.02 × 0.5 × 12 × 2 = 0.24.
  const float step = dt * enemySpeedFactor * enemySpeedScale() * blastbeat;
  moveList(leftEnemies, true, step);
  moveList(rightEnemies, false, step);
}

// Goes from front to back, so each enemy is measured against a neighbour that has already moved
// this frame. Spacing is corrected first, then the walk is added.
void SpawnDirector::moveList(EnemyList& list, bool isLeft, float step) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    Enemy& enemy = *list[i];
    // A sliding enemy is not walked or spaced here, but the one behind it still keeps its distance
    // from it.
    if (enemy.sliding) continue;
    float& x = enemy.object().transform().localPosition.x;
    if (i > 0) {
      const Enemy& ahead = *list[i - 1];
      const float aheadX = ahead.object().transform().localPosition.x;
      const float gap = std::fabs(enemy.offset() - ahead.offset());
      // The larger box decides. On the left, with the enemy 3 behind, boxForward 4 and the front
      // one's boxBack 5, it is moved 5 - 3 = 2 further left.
      const float needed = std::max(enemy.boxForward, ahead.boxBack);
      const bool overtook = isLeft ? enemy.offset() > ahead.offset() : enemy.offset() < ahead.offset();
      if (overtook) {
        x = isLeft ? aheadX - overtakeGap : aheadX + overtakeGap;
      } else if (needed > gap) {
        x += isLeft ? -(needed - gap) : needed - gap;
      }
    }
    const float dx = step * enemy.walkSpeed;
    x += isLeft ? dx : -dx;
  }
}

// Only the front enemy of each side counts. Both sides are set every frame, so a highlight goes
// out by itself when the front enemy dies or leaves the zone.
void SpawnDirector::updateZoneIndicators() {
  StrikeRange* range = StrikeRange::instance();
  if (range == nullptr) return;
  const bool left =
      !leftEnemies.empty() && range->zoneOf(leftEnemies.front()->offset()) == StrikeZone::LeftRange;
  const bool right =
      !rightEnemies.empty() && range->zoneOf(rightEnemies.front()->offset()) == StrikeZone::RightRange;
  range->highlightSide(true, left);
  range->highlightSide(false, right);
}

void SpawnDirector::pushBackFront(bool isLeft) {
  const EnemyList& list = isLeft ? leftEnemies : rightEnemies;
  const StrikeRange* range = StrikeRange::instance();
  if (list.empty() || range == nullptr) return;
  Enemy& front = *list.front();
  if (range->zoneOf(front.offset()) == StrikeZone::OutOfRange) return;
  // Exactly out of the strike range.
  const float distance =
      isLeft ? std::fabs(front.offset()) - range->leftReach : range->rightReach - std::fabs(front.offset());
  // The distance is signed, negative to the left. With a reach of 8, a left enemy at -5 gets 5 - 8
  // = -3 and a right one at 5 gets 8 - 5 = 3.
  front.startSlide(distance, pushBackBeats * beatDuration());
}

void SpawnDirector::parrySlow() {
  const session::GameTuning* tuning = session::GameTuning::instance();
  startSlow(parrySlowFactor, tuning != nullptr ? tuning->parrySlowBeats : 0.0f);
}

void SpawnDirector::missSlow() {
  const session::GameTuning* tuning = session::GameTuning::instance();
  startSlow(missSlowFactor, tuning != nullptr ? tuning->missSlowBeats : 0.0f);
}

// A freeze outranks a slow, so a slow asked for during one is dropped. The old timer is stopped
// first; otherwise it would end the new slow too early.
void SpawnDirector::startSlow(float factor, float beats) {
  if (freezeActive) return;
  enemySpeedFactor = factor;
  stopSequence(slowTimer);
  slowTimer = startSequence(slowRestore(beatDuration() * beats));
}

platform::Sequence SpawnDirector::slowRestore(float seconds) {
  co_await platform::seconds(seconds);
  enemySpeedFactor = 1;
}

// Stops the slow timer, which would otherwise set the speed back to 1 in the middle of the freeze.
// With one beat left, the first beatStep counts down to 0 and the second releases the enemies.
void SpawnDirector::freezeEnemies() {
  freezeActive = true;
  stopSequence(slowTimer);
  slowTimer = {};
  freezeBeatsLeft = 1;
  enemySpeedFactor = 0;
}

void SpawnDirector::grantCharge() {
  if (FighterTarget* target = fighter()) target->addCharges(1, false);
}

// Lists the left side, then the right, each front first. The positions are the local x, not the
// offset from the fighter.
std::vector<session::PositionStamp> SpawnDirector::snapshotPositions() const {
  std::vector<session::PositionStamp> stamps;
  for (const EnemyList* list : {&leftEnemies, &rightEnemies}) {
    for (const Enemy* enemy : *list) {
      stamps.push_back({enemy->spawnId, enemy->object().transform().localPosition.x});
    }
  }
  return stamps;
}

// Finds the pool by the object's name and leaves its active state to the caller. Objects join at
// the back, so the one pooled longest is used first.
void SpawnDirector::returnToPool(Enemy& enemy) {
  const std::string& name = enemy.object().name();
  for (std::string_view key : poolKeysByName) {
    if (name.find(key) == std::string::npos) continue;
    auto pool = pools.find(key);
    if (pool == pools.end()) break;
    // The same enemy can be returned twice: clearForMiniboss pools one that is still running off,
    // and clearField may meet it again while active. A second entry would let two spawns share one
    // object.
    if (std::ranges::find(pool->second, &enemy.object()) == pool->second.end())
      pool->second.push_back(&enemy.object());
    return;
  }
  platform::log::error("No enemy pool for " + name);
}

// Walks the container's children and not the lists, so active enemies that are no longer listed,
// such as those running off, are cleared too.
void SpawnDirector::clearField() {
  if (enemyContainer != nullptr) {
    for (std::size_t i = 0; i < enemyContainer->childCount(); ++i) {
      platform::Object& child = enemyContainer->child(i);
      auto* enemy = child.getComponent<Enemy>();
      if (enemy == nullptr || !child.activeSelf()) continue;
      child.setActive(false);
      returnToPool(*enemy);
    }
  }
  leftEnemies.clear();
  rightEnemies.clear();
}

// The enemies are pooled and unlisted as soon as their run-off starts, so they no longer walk or
// count as active. Spawning stays stopped until something such as hideMinibossPanel or restart
// allows it again.
void SpawnDirector::clearForMiniboss() {
  spawningStopped = true;
  for (EnemyList* list : {&leftEnemies, &rightEnemies}) {
    for (Enemy* enemy : *list) {
      enemy->runOff();
      returnToPool(*enemy);
    }
    list->clear();
  }
}

void SpawnDirector::setMinibossPanelShown(bool shown) {
  const auto& hook = shown ? display.showMinibossPanel : display.hideMinibossPanel;
  if (hook) hook();
}

void SpawnDirector::showMinibossPanel() {
  setMinibossPanelShown(true);
  // The miniboss fights alone; it is listed after this.
  clearForMiniboss();
}

void SpawnDirector::hideMinibossPanel() {
  spawningStopped = false;
  setMinibossPanelShown(false);
}

void SpawnDirector::showPatternSteps(const std::array<PatternStep, 4>& steps) {
  if (display.showPatternSteps) display.showPatternSteps(steps);
}

// Changes only the lists, not the position. The enemy becomes the front one of its new side, ahead
// of those already there.
void SpawnDirector::moveFrontToOtherSide(bool isLeft) {
  EnemyList& from = isLeft ? leftEnemies : rightEnemies;
  EnemyList& to = isLeft ? rightEnemies : leftEnemies;
  if (from.empty()) return;
  Enemy* front = from.front();
  from.erase(from.begin());
  to.insert(to.begin(), front);
}

// Ends at the first match. The lists hold pointers, so the reference stays valid after the erase.
void SpawnDirector::removeThrowerById(const std::string& id) {
  for (EnemyList* list : {&leftEnemies, &rightEnemies}) {
    const auto found = std::ranges::find_if(*list, [&](const Enemy* e) { return e->isThrowerWithId(id); });
    if (found == list->end()) continue;
    Enemy& thrower = **found;
    list->erase(found);
    returnToPool(thrower);
    return;
  }
}

// Puts a copy of the given chunk in play from beat 0 on an empty field and locks it, so beatStep
// does not replace it at its end.
void SpawnDirector::forceChunk(const session::Chunk& chunk) {
  clearField();
  activeEnemyCount = beatIndex = sequenceIndex = 0;
  chunkLocked = true;
  currentChunk = chunk;
}

// Resets the fight in place without rebuilding the pools. A replay only rewinds its indices, since
// its recordings are its input; a live run drops what it recorded.
void SpawnDirector::restart() {
  spawnLog.clear();
  time().setTimeScale(1);
  clearField();
  if (replaying_) {
    replaySpawnIndex = replayPatternIndex = 0;
  } else {
    recordedSpawns.clear();
    recordedPatterns.clear();
  }
  activeEnemyCount = beatIndex = sequenceIndex = 0;
  setMinibossPanelShown(false);
  enemySpeedFactor = 1;
  spawningStopped = false;
  if (FighterTarget* target = fighter()) target->resetForRestart();
  // The ranges are back to their start values before the director's restart applies the
  // abilities again: resetting them afterwards would wipe every reach ability.
  if (StrikeRange* range = StrikeRange::instance()) range->resetRanges();
  if (session::LevelDirector* director = session::LevelDirector::instance()) director->restartLevel();
}

// The view can point into the level's setup, so it is valid only as long as that string is.
std::string_view SpawnDirector::exitScene() const {
  const session::LevelSetup* setup = levelSetup();
  if (setup == nullptr) return session::SceneNames::levelSelect;
  if (!setup->startedFrom.empty()) return setup->startedFrom;
  if (setup->isTournament) return session::SceneNames::tournamentMenu;
  if (setup->isCustomTrack) return session::SceneNames::customTracksMenu;
  return session::SceneNames::levelSelect;
}

void SpawnDirector::exitToMenu() { exitTo(exitScene()); }

void SpawnDirector::exitTo(std::string_view scene) {
  if (session::MenuAudio* audio = session::MenuAudio::instance()) audio->playClick();
  // Leaving from the time-scale pause would otherwise carry its scale of 0 along.
  time().setTimeScale(1);
  // Pooled enemies hold no textures of their own: the renderer's cache owns every picture.
  if (FighterTarget* target = fighter()) target->releaseAnimationTextures();
  // A copy: the name may live in the level's setup, which the scene change destroys.
  engine().scenes().loadScene(std::string(scene));
}

// The time scale itself is the state: anything above 0 pauses, and resuming always sets 1. This is
// separate from the level director's paused flag, which update() checks.
void SpawnDirector::togglePauseTime() {
  if (time().timeScale() > 0) {
    time().setTimeScale(0);
    if (display.showPauseOverlay) display.showPauseOverlay();
    platform::Advertising::shared().showAdvertisement("time-scale pause");
  } else {
    time().setTimeScale(1);
    if (display.hidePauseOverlay) display.hidePauseOverlay();
  }
}

}  // namespace dojo::combat
