/*
 * Brings the whole game up, runs it and takes it down. Start-up goes in a fixed order: data
 * folders and log, stored settings, host, services for the menus and for the battle, scene
 * registration, then the first scene. The menu's start actions lead back into the game object,
 * which sets up the session and launches the fight. The command-line entry wraps this with
 * scripted input, and after the run with the report and screenshot, and turns the outcome into an
 * exit code.
 */
#include "app/Game.h"

#include <functional>
#include <iostream>
#include <string>
#include <utility>

#include "app/ArenaList.h"
#include "app/ArenaPreference.h"
#include "app/ElementLocator.h"
#include "app/EventServerChoice.h"
#include "app/LanguageChoice.h"
#include "app/MenuScenes.h"
#include "app/RunReport.h"
#include "app/ScriptedTaps.h"
#include "app/TutorialScene.h"
#include "frontend/LocalizationManager.h"
#include "frontend/PlayerSettings.h"
#include "frontend/Resolution.h"
#include "platform/audio/AudioDevice.h"
#include "platform/drawing/Renderer.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/helpers/TerminalText.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSource.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Resources.h"
#include "session/GameSession.h"
#include "session/LevelCatalog.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

// What start-up made of the data folders: the folders, and why they cannot be written when so.
struct PreparedFolders {
  platform::DataFolders folders;
  // Empty while the game data folder exists, even if another folder could not be made.
  std::optional<platform::Reason> problem;
};

// Resolves, creates and publishes the data folders and starts the log file in them. A folder
// that cannot be made is no reason to stop: the game runs, says so, and keeps its progress
// in memory.
PreparedFolders prepareFolders(const std::string& dataDir) {
  PreparedFolders prepared{platform::DataFolders::resolve(dataDir), {}};
  const platform::DataFolders& folders = prepared.folders;
  if (platform::Status made = folders.create(); !made) {
    platform::log::error("Cannot create the data folders: " + made.error());
    // Only a missing game data folder counts as a storage problem for the player. If just the
    // cache folder fails, the error is logged and progress can still be saved.
    if (!platform::FileSystem::isDirectory(folders.gameData)) prepared.problem = made.reason();
  }
  platform::DataFolders::setCurrent(folders);
  // The log file lies in the data folders, so it is opened only once they exist. An error from
  // creating them is logged before this point and does not reach the file.
  if (platform::FileSystem::isDirectory(folders.gameData)) platform::log::setFile(folders.logFile());
  platform::log::info(std::string("Downbeat Dojo ") + DOJO_VERSION + ", data in " +
                      folders.gameData.string() + ", cache in " + folders.persistentData.string());
  return prepared;
}

// The window takes the mode the settings last applied; a stored text that is no size is logged
// and the window keeps its own.
void openAtStoredMode(const platform::Preferences& preferences, GameHost& host) {
  // Without a stored resolution the fullscreen setting is not looked at either.
  if (!preferences.hasKey(frontend::PlayerSettingKeys::resolution)) return;
  const std::string stored = preferences.getString(frontend::PlayerSettingKeys::resolution);
  const auto size = frontend::parseResolution(stored);
  if (!size) {
    platform::log::warning("The stored resolution \"" + stored + "\" is no size; the window keeps its own");
    return;
  }
  // Any text but "true", a missing value included, means a window.
  const bool fullscreen = preferences.getString(frontend::PlayerSettingKeys::fullscreen) == "true";
  host.setWindowMode({size->width, size->height, fullscreen});
}

}  // namespace

Game::Game(const LaunchOptions& options, const platform::DataFolders& folders)
    : options_(options), preferences_(folders.preferencesFile()), quality_(preferences_) {}

namespace {

// The quick battle plays level 1 at Practice, where nothing costs health, whatever was played
// before; the level list plays the chosen level at Normal. Leaving either returns to the menu
// it was started from.
LevelStarts menuStarts(Game& game) {
  // When the catalogue cannot be read, the starts go back empty, so their functions must be tested
  // before a call.
  LevelStarts starts;
  const auto catalog = session::loadLevelCatalog();
  if (!catalog) {
    platform::log::error("The level catalogue cannot be read: " + catalog.error());
    return starts;
  }
  for (const session::CatalogLevel& level : catalog->levels) {
    // The list shows whole beats, so the cast drops the fraction: 127.5 is listed as 127. The
    // catalogue keeps the exact value for play.
    starts.levels.push_back({level.number, level.title, static_cast<int>(level.bpm)});
  }
  // One shared copy for the actions below, which outlive this function. They hold the game by
  // reference, so they must not be called once it is gone.
  auto levels = std::make_shared<const session::LevelCatalog>(*catalog);
  starts.catalog = catalog->levels;
  // The song is made or fetched when asked for, not while the list is built.
  starts.songFor = [&game](const session::CatalogLevel& level) { return game.songs().clipFor(level); };
  starts.quickBattle = [&game, levels]() -> platform::Status {
    // The menu's own generator for a random arena: drawing it leaves the fight's draws alone.
    static platform::Random menuRandom;
    const std::string arena = quickBattleArena(game.services().preferences,
                                               loadArenaList(platform::Resources::shared()), menuRandom);
    return game.startCatalogLevel(levels->levels.front(), session::Difficulty::Practice,
                                  session::SceneNames::mainMenu, arena);
  };
  starts.tutorial = [&game] { return game.startTutorial(); };
  starts.level = [&game, levels](int number) -> platform::Status {
    // Searches by the level's number and not its place in the list, so numbers may have gaps. An
    // unknown number gives an error instead of a fight.
    for (const session::CatalogLevel& level : levels->levels) {
      if (level.number == number)
        return game.startCatalogLevel(level, session::Difficulty::Normal, session::SceneNames::levelSelect);
    }
    return platform::Error{"no catalogue level " + std::to_string(number)};
  };
  starts.song = [&game, levels](int number) -> std::optional<SandboxSong> {
    for (const session::CatalogLevel& level : levels->levels) {
      if (level.number == number) return SandboxSong{game.catalogSong(level), level.bpm, level.title};
    }
    // No song for a number the catalogue does not hold; the caller must check.
    return std::nullopt;
  };
  return starts;
}

// The scene asked for; else the main menu, or the calibration while no input delay has been
// measured (a first start).
std::string firstScene(const LaunchOptions& options, const platform::Preferences& preferences) {
  // A scene asked for wins even on a first start, so the calibration is skipped then.
  if (!options.startScene.empty()) return options.startScene;
  if (preferences.hasKey("InputDelay")) return std::string(session::SceneNames::mainMenu);
  platform::log::info("Firs calibration!");
  return std::string(session::SceneNames::calibration);
}

}  // namespace

// The session's difficulty, replay mark and return scene are written before the fight is started.
// Each is set on every call, so nothing carries over from the fight before. The battle services
// must exist by now.
platform::Status Game::startCatalogLevel(const session::CatalogLevel& level, session::Difficulty difficulty,
                                         std::string_view startedFrom, std::string_view arena) {
  session::GameSession& game = ensureGameSession(*battle_);
  game.difficulty = difficulty;
  game.isReplay = false;
  game.startedFrom = std::string(startedFrom);
  return startCatalogQuickBattle(*battle_, songs_, level, arena);
}

platform::Status Game::startTutorial() { return app::startTutorial(*battle_, songs_); }

// Returns null when no host can be made or the first scene cannot load, with the game built so far
// destroyed on the way out. Failing folders, preferences or event server do not stop it. The order
// of the steps matters, because later ones use what earlier ones set up.
std::unique_ptr<Game> Game::start(const LaunchOptions& options,
                                  std::unique_ptr<platform::InputSource> input) {
  const PreparedFolders prepared = prepareFolders(options.dataDir);
  const platform::DataFolders* folders = &prepared.folders;
  // Seeded before the game is built, so that a given seed covers every shared draw from here on.
  if (options.seed) platform::Random::seedShared(*options.seed);

  std::unique_ptr<Game> game(new Game(options, *folders));
  // The machine is probed and the quality picked before the host and the scenes are made.
  game->quality_.chooseAtFirstStart(platform::QualitySettings::probeMachine());

  HostOptions hostOptions;
  hostOptions.headless = options.headless;
  // A headless run draws only when a screenshot is wanted.
  hostOptions.drawHeadless = options.headless && !options.screenshot.empty();
  // Without a window there is no display to wait for.
  hostOptions.vsync = options.vsync && !options.headless;
  game->host_ = GameHost::create(hostOptions, std::move(input));
  if (!game->host_) {
    platform::log::error("Cannot start the game without a window; --headless runs without one");
    return nullptr;
  }
  GameHost& host = *game->host_;
  // Done before the services and scenes are set up, so the first scene already loads in the chosen
  // language.
  chooseLanguage(options.language, game->preferences_, host.engine().scenes());
  game->services_.reset(new GameServices{host.engine(), game->preferences_, game->quality_, host.input(),
                                         host.touchControls(), host.audio().mixer(), *folders,
                                         host.screenWidth(), host.screenHeight()});
  // These functions hold the host by reference. The game owns it through a pointer, so its address
  // stays the same after the game is handed to the caller.
  game->services_->setWindowMode = [&host](int width, int height, bool fullscreen) {
    host.setWindowMode({width, height, fullscreen});
  };
  game->services_->displaySizes = [&host] { return host.displaySizes(); };
  game->services_->online = &game->online_;
  game->services_->tournaments = &game->tournaments_;
  // An address from the command line is stored before the stored one is read below, so it already
  // counts for this run. A refused one leaves the earlier server in use.
  if (options.eventsUrl) storeEventServer(*options.eventsUrl, game->preferences_);
  if (const std::string server = game->preferences_.getString(kEventServerKey);
      !server.empty() && !game->online_.setBaseUrl(server)) {
    platform::log::warning("The stored event server \"" + server + "\" is not an http or https address");
  }
  game->services_->showPointer = [&host](bool visible) { host.input().setPointerVisible(visible); };
  openAtStoredMode(game->preferences_, host);
  // The folder's own failure is the better explanation and goes first; otherwise the preferences
  // say why they cannot save.
  if (!game->preferences_.persistent()) {
    game->services_->storageProblem =
        prepared.problem ? *prepared.problem : game->preferences_.unsavedCause();
  }

  platform::SceneManager& scenes = host.engine().scenes();
  platform::QualitySettings& quality = game->quality_;
  // Added before any scene is loaded, so the first one is logged too. The quality settings belong
  // to the game and outlive the host that keeps this hook.
  scenes.addSceneLoadedHook([&quality](platform::Scene& scene) {
    const int level = quality.levelForScene();
    platform::log::info("Scene " + scene.name() + " with quality level " + std::to_string(level));
  });
  game->battle_.reset(
      new BattleServices{host.engine(), game->preferences_, host.input(), host.audio().mixer()});
  game->battle_->touchControls = &host.touchControls();
  // A given seed also fixes the stage, so the run can be repeated; without one a fresh generator
  // supplies the bits.
  game->battle_->stageSeed = options.seed ? *options.seed : platform::Random().nextBits();
  registerBattleScenes(*game->battle_);
  registerTutorialScene(*game->battle_);
  // Without a readable catalogue, or with an empty one, the menus get no music and the start goes
  // on.
  if (const auto catalog = session::loadLevelCatalog(); catalog && !catalog->levels.empty()) {
    game->menuMusic_ = std::make_unique<MenuMusic>(catalog->levels);
    game->services_->menuMusic = game->menuMusic_.get();
  }
  LevelStarts starts = menuStarts(*game);
  // Copied out first, because the next call moves the starts away.
  std::function<platform::Status()> quickBattle = starts.quickBattle;
  registerMenuScenes(*game->services_, std::move(starts));
  if (options.startScene == session::SceneNames::quickBattle) {
    // From the main menu, as its button would: leaving the fight returns there.
    if (!scenes.loadScene(session::SceneNames::mainMenu)) return nullptr;
    platform::Status started =
        quickBattle ? quickBattle() : platform::Status{platform::Error{"no catalogue"}};
    if (!started) {
      platform::log::error("The quick battle cannot start: " + started.error());
      return nullptr;
    }
    return game;
  }
  if (!scenes.loadScene(firstScene(options, game->preferences_))) return nullptr;
  return game;
}

Game::~Game() {
  frontend::LocalizationManager::setup({});  // the scenes it told go with the host
  // The scenes go while the services and preferences they use are still alive, so anything they
  // store on the way out is in before the preferences close.
  host_.reset();
  // Waits a while for writes a locked file held back; what is still not stored is logged.
  (void)preferences_.close();
  platform::log::info("Downbeat Dojo closed");
  // The log file is let go last, so the closing line and any complaint from the preferences still
  // reach it.
  platform::log::setFile({});
}

// Passes on the frame limit from the launch options and returns the number of frames run.
std::int64_t Game::run() { return host_->run(options_.frames); }

std::optional<std::string> Game::saveScreenshot(const std::filesystem::path& path) {
  return host_->renderer().saveScreenshot(path);
}

// Returns 0 for a finished run, 1 when the game cannot start or something asked of the run failed,
// and 2 when the taps or the input script cannot be used.
int runGame(const LaunchOptions& options) {
  // --tap and --input-script play through one scripted input, so both may be given.
  std::unique_ptr<platform::ScriptedInput> script;
  if (!options.taps.empty()) {
    auto taps = scriptedTaps(options.taps);
    // Both mistakes end here, and bad taps are reported ahead of a missing --headless.
    if (!options.headless || !taps) {
      platform::log::error(!taps ? taps.error() : "--tap needs --headless");
      return 2;
    }
    script = std::move(*taps);
  }
  if (!options.inputScript.empty()) {
    // Taps given as well have already made the script, and the file's input is then added to it.
    if (!script) script = std::make_unique<platform::ScriptedInput>();
    const auto text = platform::AtomicFile::readText(options.inputScript);
    // A file that cannot be read and a script that cannot be parsed end up in one status, so a
    // single message covers both.
    const platform::Status loaded =
        text ? platform::loadInputScript(*text, *script) : platform::Status{platform::Error{text.error()}};
    if (!loaded) {
      // The error may quote text from the script, so it is made fit for a terminal before
      // printing.
      std::cerr << "downbeat: the input script " << options.inputScript
                << " cannot be played: " << platform::terminalSafe(loaded.error()) << "\n";
      return 2;
    }
  }
  // A plain pointer kept because ownership moves to the game next. It stays null when only taps
  // were given, as they need no element lookup, and it must not be used after the game is gone.
  platform::ScriptedInput* scripted = options.inputScript.empty() ? nullptr : script.get();
  std::unique_ptr<platform::InputSource> input = std::move(script);
  std::unique_ptr<Game> game = Game::start(options, std::move(input));
  if (!game) return 1;
  if (scripted != nullptr) {
    // Names can be looked up only now, since the scenes exist only after the start. No frame has
    // run yet, so the script has not needed them.
    const platform::SceneManager& scenes = game->host().engine().scenes();
    scripted->locate = [&scenes](std::string_view name) { return locateElement(scenes, name); };
  }
  const std::int64_t ran = game->run();
  platform::log::info("downbeat: ran " + std::to_string(ran) + " frames");
  // Written before the script's outcome is checked, so a run with a missed click still leaves its
  // report.
  if (!options.report.empty()) {
    if (platform::Status written = writeRunReport(*game, options.report); !written) {
      platform::log::error("Report not written: " + written.error());
      return 1;
    }
  }
  // A click on a name that was not shown fails the run, and no screenshot is saved.
  if (scripted != nullptr && !scripted->missingName().empty()) {
    std::cerr << "downbeat: no element named " << platform::terminalSafe(scripted->missingName())
              << " is shown when the script clicks it\n";
    return 1;
  }
  if (!options.screenshot.empty()) {
    // Taken while the game is still alive, because the picture comes from the host's renderer.
    if (auto problem = game->saveScreenshot(options.screenshot)) {
      platform::log::error("Screenshot not saved: " + *problem);
      return 1;
    }
    platform::log::info("Screenshot saved to " + options.screenshot);
  }
  return 0;
}

}  // namespace dojo::app
