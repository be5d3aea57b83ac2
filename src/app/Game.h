// The run of the game: start-up (data folders, log file, preferences, random seed, quality
// tier), the host with its window and sound, the scenes, and a clean close. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/BattleScene.h"
#include "app/CatalogSongCache.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/GameServices.h"
#include "app/MenuMusic.h"
#include "content/TournamentRun.h"
#include "platform/services/QualitySettings.h"
#include "platform/storage/Preferences.h"
#include "platform/web/OnlineService.h"
#include "session/Difficulty.h"

namespace dojo::platform {
class InputSource;
}

namespace dojo::app {

class Game {
 public:
  // Runs the start-up and opens the options' start scene (the main menu unless told); nullptr
  // (logged) when the window or the renderer cannot be made, or the start scene cannot open.
  // Data folders that cannot be made or written leave the progress in memory and the main menu
  // saying so. `input` replaces the mode's input source.
  static std::unique_ptr<Game> start(const LaunchOptions& options,
                                     std::unique_ptr<platform::InputSource> input = nullptr);
  // Closes the scenes (and their sounds) before the sound device, then stores the pending
  // preferences (waiting a while for a locked file), closes them and the log file.
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Frames until the player quits, or the options' frame count. Returns the frames run.
  std::int64_t run();
  // The last frame as PNG; the error text when there is no picture or it cannot be written.
  std::optional<std::string> saveScreenshot(const std::filesystem::path& path);
  // Starts a catalogue level at that difficulty; leaving it returns to `startedFrom`.
  platform::Status startCatalogLevel(const session::CatalogLevel& level, session::Difficulty difficulty,
                                     std::string_view startedFrom, std::string_view arena = {});

  // The level's song, rendered once per run.
  std::shared_ptr<const platform::AudioClip> catalogSong(const session::CatalogLevel& level) {
    return songs_.clipFor(level);
  }
  // Starts the tutorial; the reason when a piece of it is missing.
  platform::Status startTutorial();

  GameHost& host() { return *host_; }
  GameServices& services() { return *services_; }
  CatalogSongCache& songs() { return songs_; }

 private:
  Game(const LaunchOptions& options, const platform::DataFolders& folders);

  LaunchOptions options_;
  platform::Preferences preferences_;
  platform::QualitySettings quality_;
  // Outlives the host: the panel's source goes with the scenes, before the worker is joined.
  std::unique_ptr<MenuMusic> menuMusic_;
  platform::OnlineService online_;
  content::TournamentRun tournaments_;
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<GameServices> services_;
  std::unique_ptr<BattleServices> battle_;
  CatalogSongCache songs_;
};

// Starts the game, runs it and saves the screenshot when asked. Returns the exit code.
int runGame(const LaunchOptions& options);

}  // namespace dojo::app
