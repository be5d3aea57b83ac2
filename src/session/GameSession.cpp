/*
 * Keeps the menus' choices and turns them into a running level. A start operation first makes sure
 * of its level sets, then replaces the session's fields, and last asks the scene manager for the
 * game scene, so a refusal returns before the fields change. loadSets does the first part for
 * resource paths and startLevelWithSets for parsed sets, while startQuickBattle needs an enemy set
 * that is already held. levelSetup later copies the fields out for the fight.
 */
#include "session/GameSession.h"

#include <algorithm>
#include <utility>

#include "platform/helpers/Log.h"
#include "platform/objects/Engine.h"
#include "platform/objects/SceneManager.h"
#include "platform/services/Advertising.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Image.h"
#include "session/LevelSetCheck.h"
#include "session/LevelSets.h"

namespace dojo::session {
namespace {

// The loudness bands of a custom track address the first five mob levels by position.
constexpr std::size_t customTrackMobLevels = 5;

// Logs the refusal and returns the same text as the failed status. A set that could not be loaded
// passes on the loader's own reason; the other refusals take the default one.
platform::Status refused(std::string reason, platform::Reason why = {"reason_level_data_invalid", {}}) {
  platform::log::error("The level does not start: " + reason);
  return platform::Error{std::move(reason), std::move(why)};
}

// Five problems give the first three joined by "; " and then " (and 2 more)"; three or fewer are
// listed without that tail.
std::string firstProblems(const std::vector<LevelSetProblem>& problems) {
  std::string text;
  const std::size_t shown = std::min<std::size_t>(problems.size(), 3);
  for (std::size_t i = 0; i < shown; ++i) text += (i ? "; " : "") + problems[i].text();
  if (problems.size() > shown) text += " (and " + std::to_string(problems.size() - shown) + " more)";
  return text;
}

// Shares ownership of the load, so the object stays valid when a later start replaces battleLoad_
// while this sequence still waits.
platform::Sequence showLoadProgress(std::shared_ptr<const platform::SceneLoad> load,
                                    platform::Image* progress) {
  // The image belongs to the menu, which unloads when the game scene takes over: once the load
  // is done (or replaced) it is no longer touched.
  while (!load->isDone() && !load->isAbandoned()) {
    if (progress) progress->fillAmount = static_cast<float>(std::clamp(load->progress(), 0.0, 1.0));
    co_await platform::nextFrame();
  }
}

}  // namespace

void GameSession::start() { platform::Advertising::shared().showAdvertisement("first start"); }

LevelSetup GameSession::levelSetup() const {
  LevelSetup setup;
  setup.difficulty = difficulty;
  setup.isCustomTrack = isCustomTrack;
  setup.isTournament = isTournament;
  setup.isReplay = isReplay;
  setup.clip = track.clip;
  setup.bpm = track.bpm;
  setup.cover = track.cover;
  setup.avgMagnitude = track.avgMagnitude;
  setup.maxMagnitude = track.maxMagnitude;
  setup.analysis = track.analysis;
  setup.analysisCurves = track.analysisCurves;
  setup.levelName = levelName;
  setup.levelTitle = levelDescription;
  setup.startedFrom = startedFrom;
  setup.leaderboardName = leaderboardName;
  setup.nextLevelKey = nextLevelKey;
  setup.trackTitle = trackTitle;
  setup.expReward = expReward;
  setup.enemySet = enemySet;
  setup.chunkSet = chunkSet;
  return setup;
}

// With the flag cleared, startLevel uses its chunk set path and loadSets no longer asks for the
// custom-track minimum of mob levels.
void GameSession::selectCatalogTrack(std::shared_ptr<const platform::AudioClip> clip, float bpm) {
  isCustomTrack = false;
  track.clip = std::move(clip);
  track.bpm = bpm;
}

// Works on local sets and assigns the members after the last check, so no early return can leave a
// new enemy set beside an old chunk set.
platform::Status GameSession::loadSets(std::string_view enemyPath, std::string_view chunkPath) {
  const platform::Resources& from = resources ? *resources : platform::Resources::shared();
  auto enemies = loadEnemySet(enemyPath, from);
  if (!enemies)
    return refused("enemy set \"" + std::string(enemyPath) + "\": " + enemies.error(), enemies.reason());
  std::vector<LevelSetProblem> problems = checkEnemySet(*enemies);
  if (!problems.empty())
    return refused("enemy set \"" + std::string(enemyPath) + "\": " + firstProblems(problems));
  // Four mob levels are refused and five pass. Tournaments are exempt: the level director computes
  // loudness bands only for custom tracks outside them.
  if (isCustomTrack && !isTournament && enemies->mobLevels.size() < customTrackMobLevels) {
    return refused("enemy set \"" + std::string(enemyPath) + "\" has " +
                   std::to_string(enemies->mobLevels.size()) + " mob levels; a custom track needs " +
                   std::to_string(customTrackMobLevels));
  }
  std::optional<ChunkSet> chunks;
  if (!chunkPath.empty()) {
    auto loaded = loadChunkSet(chunkPath, from);
    if (!loaded)
      return refused("chunk set \"" + std::string(chunkPath) + "\": " + loaded.error(), loaded.reason());
    // The chunks are checked against the enemy set just read, which is why that set comes first.
    problems = checkChunkSet(*loaded, *enemies);
    if (!problems.empty())
      return refused("chunk set \"" + std::string(chunkPath) + "\": " + firstProblems(problems));
    chunks = std::move(loaded).value();
  }
  enemySet = std::move(enemies).value();
  // Without a chunk path this is empty and drops the chunk set kept from an earlier level.
  chunkSet = std::move(chunks);
  return {};
}

platform::Status GameSession::startLevel(std::string leaderboard, std::string descr, std::string enemyPath,
                                         std::string chunkPath, platform::Image* progressBar) {
  if (auto loaded = loadSets(enemyPath, isCustomTrack ? std::string_view() : chunkPath); !loaded)
    return loaded;
  // Stored only now, because a refused start must keep the previous description and leaderboard.
  levelDescription = std::move(descr);
  leaderboardName = std::move(leaderboard);
  loadBattle(progressBar);
  return {};
}

platform::Status GameSession::startLevelWithPaths(std::string enemyPath, std::string chunkPath,
                                                  platform::Image* progressBar) {
  if (auto loaded = loadSets(enemyPath, isCustomTrack ? std::string_view() : chunkPath); !loaded)
    return loaded;
  loadBattle(progressBar);
  return {};
}

platform::Status GameSession::startLevelWithSets(EnemySet enemies, ChunkSet chunks,
                                                 platform::Image* progressBar) {
  std::vector<LevelSetProblem> problems = checkEnemySet(enemies);
  if (!problems.empty()) return refused("enemy set: " + firstProblems(problems));
  problems = checkChunkSet(chunks, enemies);
  if (!problems.empty()) return refused("chunk set: " + firstProblems(problems));
  enemySet = std::move(enemies);
  chunkSet = std::move(chunks);
  loadBattle(progressBar);
  return {};
}

// The track is replaced only once an enemy set is known to be held. This scene does not go through
// loadBattle, so battleLoad_ keeps its earlier value.
platform::Status GameSession::startQuickBattle(std::shared_ptr<const platform::AudioClip> song, float bpm) {
  if (!enemySet) return refused("no level data was loaded for the quick battle");
  track.clip = std::move(song);
  track.bpm = bpm;
  loadScene(quickBattleScene);
  return {};
}

void GameSession::loadBattle(platform::Image* progress) {
  battleLoad_ = engine().scenes().loadSceneInBackground(battleScene);
  // Without a load there is nothing to follow, so no sequence starts.
  if (battleLoad_) startSequence(showLoadProgress(battleLoad_, progress));
}

void GameSession::loadScene(std::string_view sceneName) { engine().scenes().loadScene(sceneName); }

}  // namespace dojo::session
