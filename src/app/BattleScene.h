// Assembles the game scenes "Battle" and "QuickBattle" from data/scenes/Battle.json: the level
// director with its analyzer and music, the tuning, the spawn director and its enemy pools, the
// fighter with its strike range, the drawing and the HUD, the results and the keys; and starts
// a catalogue level as a quick battle. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/helpers/Result.h"

namespace dojo::platform {
class Engine;
class Input;
class Mixer;
class Preferences;
class Resources;
class Scene;
class TouchControls;
}  // namespace dojo::platform

namespace dojo::session {
struct CatalogLevel;
class GameSession;
}  // namespace dojo::session

namespace dojo::app {

class CatalogSongCache;
struct BattleSceneData;

struct BattleServices {
  platform::Engine& engine;
  platform::Preferences& preferences;
  platform::Input& input;
  platform::Mixer& mixer;
  // Scene data and level sets; null: the game's shared resources.
  const platform::Resources* resources = nullptr;
  // Where track analyses are cached; empty: the persistent data folder.
  std::filesystem::path analysisCache;
  // The six actions, pause and restart the fighter and the pause menu read; null: none are read
  // (tests drive the fight themselves). The session's key bindings are applied to it.
  platform::TouchControls* touchControls = nullptr;
  // The music bars behind the stage. They only show, so a bot's run that draws nothing and
  // notes no moment leaves them out (their spectrum is most of such a frame's work).
  bool musicBars = true;
  // Seeds the stage's own draws (scenery, weather, a random arena); the run's seed where it has one.
  std::uint64_t stageSeed = 1;
  // The arena name may be a file path (the command line's --arena), not only "Arenas/<Name>".
  bool arenaFilesToo = false;
};

// Builds the Battle scene's objects into `scene` (both scene names build the same fight).
void assembleBattle(platform::Scene& scene, BattleServices& services, const BattleSceneData& data);

// Registers "Battle" and "QuickBattle"; each load reads the scene data again. The services
// must outlive the engine's scenes.
void registerBattleScenes(BattleServices& services);

// Starts the catalogue level as a quick battle: reads the scene data, loads the level's sets
// into the game session (made in the active scene when none exists yet), renders or reuses
// its song, and loads "QuickBattle". When something cannot be read the level does not start
// and the reason comes back for the menu to show.
// The run's game session, created in the active scene (and kept across scenes) when there is none.
session::GameSession& ensureGameSession(BattleServices& services);

// The fight is staged in `arena` ("Arenas/<Name>", "random"); empty: the level's own arena.
platform::Status startCatalogQuickBattle(BattleServices& services, CatalogSongCache& songs,
                                         const session::CatalogLevel& level, std::string_view arena = {});

}  // namespace dojo::app
