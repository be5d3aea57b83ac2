/*
 * Collects a replay record from the running game's singletons and passes it to the replay store. A
 * singleton that does not exist is skipped and its part of the record keeps its defaults, so the
 * call must come before the game scene's objects are gone.
 */
#include "app/ReplayOfRun.h"

#include <utility>

#include "combat/PlayerFighter.h"
#include "combat/SpawnDirector.h"
#include "content/ReplayStore.h"
#include "session/GameSession.h"
#include "session/LevelDirector.h"

namespace dojo::app {

content::ReplayRecord replayOfRun(std::string name, std::vector<std::string> abilities) {
  content::ReplayRecord record;
  record.name = std::move(name);
  if (const session::GameSession* game = session::GameSession::instance()) {
    record.difficulty = game->difficulty;
    record.isCustomTrack = game->isCustomTrack;
    if (!game->isCustomTrack) record.levelName = game->levelName;
  }
  // A custom track's record ends here with name, difficulty and the custom mark: no level name,
  // actions, spawns or abilities. saveReplay still hands it to the store, whose answer the caller
  // gets.
  if (record.isCustomTrack) return record;
  // Copied through a const pointer, so the fighter keeps its recording and a second save can read
  // it again.
  if (const auto* fighter = combat::PlayerFighter::instance()) record.run.actions = fighter->recordedActions;
  if (const auto* spawner = combat::SpawnDirector::instance()) {
    record.run.spawns = spawner->recordedSpawns;
    record.run.patterns = spawner->recordedPatterns;
  }
  if (const auto* director = session::LevelDirector::instance())
    record.run.blastbeatTime = director->blastbeatTime;
  record.run.abilities = std::move(abilities);
  return record;
}

platform::Result<std::filesystem::path> saveReplay(const std::filesystem::path& gameDataFolder,
                                                   const std::string& name,
                                                   std::vector<std::string> abilities) {
  return content::ReplayStore(gameDataFolder).saveReplay(replayOfRun(name, std::move(abilities)));
}

}  // namespace dojo::app
