// What the menus decided for the next level (track, level data, difficulty, mode, key bindings),
// kept for the whole run: the first instance survives every scene change, a later one deletes
// itself. Its start operations load the level data and the game scene. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/helpers/Result.h"
#include "platform/input/KeyCode.h"
#include "platform/objects/SingletonComponent.h"
#include "session/ChunkSet.h"
#include "session/Difficulty.h"
#include "session/EnemySet.h"
#include "session/LevelSetup.h"
#include "session/RecordedRun.h"
#include "session/SceneNames.h"
#include "session/TrackSelection.h"

namespace dojo::platform {
class Image;
class Resources;
class SceneLoad;
struct AudioClip;
}  // namespace dojo::platform

namespace dojo::session {

class GameSession : public platform::PersistentSingleton<GameSession> {
 public:
  static constexpr std::string_view battleScene = SceneNames::battle;
  static constexpr std::string_view quickBattleScene = SceneNames::quickBattle;

  Difficulty difficulty = Difficulty::Practice;
  TrackSelection track;
  bool isCustomTrack = false;
  bool isTournament = false;
  bool isReplay = false;
  // With isReplay: what the next level plays back (the scene assembly hands it to the fight).
  std::shared_ptr<const RecordedRun> replayToPlay;
  float replaySpeed = 1;  // the playback speed a replay starts at (0.5, 1 or 2)

  std::string levelName;
  std::string levelDescription;  // a catalogue level's title
  // The menu scene that starts the next level, where leaving it returns; empty: the menu of
  // its kind.
  std::string startedFrom;
  std::string leaderboardName;  // empty: none
  std::string nextLevelKey;     // stored with "true" on a victory
  int expReward = 0;
  std::optional<EnemySet> enemySet;
  std::optional<ChunkSet> chunkSet;  // none for custom tracks outside tournaments

  std::string trackTitle;
  // The custom-track screen analyses its built-in default track while this is set: at the first
  // visit, and again after the level select set it. A picked file clears it.
  bool defaultCustomTrack = true;
  float customListScroll = 0;   // the custom-track list's scroll position
  std::string customTrackPath;  // the music file of the custom track being prepared or played
  void setCustomTrackPath(std::string path) { customTrackPath = std::move(path); }
  // The arena the next fight is staged in ("Arenas/<Name>", or "random" for a draw per start);
  // empty: the first arena.
  std::string arenaName;

  platform::KeyCode leftKey = platform::KeyCode::LeftArrow;
  platform::KeyCode rightKey = platform::KeyCode::RightArrow;
  platform::KeyCode upKey = platform::KeyCode::UpArrow;
  platform::KeyCode downKey = platform::KeyCode::DownArrow;
  platform::KeyCode pauseKey = platform::KeyCode::Escape;
  platform::KeyCode restartKey = platform::KeyCode::Return;

  // Where the level sets are read from; null: the game's shared resources.
  const platform::Resources* resources = nullptr;

  // What the next level plays with, as the session holds it now (the scene assembly takes it
  // once; tutorial and test level are the scene's own).
  LevelSetup levelSetup() const;

  void selectCatalogTrack(std::shared_ptr<const platform::AudioClip> clip, float bpm);

  // The start operations. Each loads what the level needs and then the game scene; when a set
  // is missing, malformed or unplayable (see loadSets) the level does not start, the session
  // keeps what it held, the reason is logged and returned for the menu to show.
  // Catalogue levels; on a custom track the chunk set is not loaded and stays none.
  platform::Status startLevel(std::string leaderboardName, std::string descr, std::string enemySetPath,
                              std::string chunkSetPath, platform::Image* progressBar);
  // Custom tracks: the same without leaderboard and description.
  platform::Status startLevelWithPaths(std::string enemySetPath, std::string chunkSetPath,
                                       platform::Image* progressBar);
  // Tournaments: sets already parsed from downloaded text.
  platform::Status startLevelWithSets(EnemySet enemySet, ChunkSet chunkSet, platform::Image* progressBar);
  // Loads the scene "QuickBattle" at once with the level data the session holds (see loadSets).
  platform::Status startQuickBattle(std::shared_ptr<const platform::AudioClip> song, float bpm);

  // Reads and checks both sets and only then replaces enemySet and chunkSet (chunkSet becomes
  // none without a chunk-set path). Refused: a file that is missing or malformed, a set the
  // level-set check finds problems in, and, for a custom track outside a tournament, an enemy
  // set with fewer than the five mob levels its loudness bands need.
  platform::Status loadSets(std::string_view enemySetPath, std::string_view chunkSetPath);

  // Loads "Battle" in the background; every frame until the load is done the progress image
  // (when given) shows the load's progress.
  void loadBattle(platform::Image* progress);
  void loadScene(std::string_view sceneName);

  // The background load of the game scene started last, if any.
  const std::shared_ptr<const platform::SceneLoad>& battleLoad() const { return battleLoad_; }

 protected:
  void start() override;

 private:
  std::shared_ptr<const platform::SceneLoad> battleLoad_;
};

}  // namespace dojo::session
