#include "app/AutoplayRun.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "analysis/RhythmAnalyzer.h"
#include "app/BattleScene.h"
#include "app/CatalogSongCache.h"
#include "app/GameHost.h"
#include "platform/audio/AudioDevice.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"
#include "session/ExperienceStore.h"
#include "session/GameSession.h"
#include "session/LevelCatalog.h"
#include "session/LevelDirector.h"
#include "session/RunSummary.h"

namespace dojo::app {

namespace {

namespace fs = std::filesystem;

// Beyond the song's end: the closing wait before the results and a margin for the load.
constexpr double extraSeconds = 30;
// Wall time the track's analysis may take before the run gives up.
constexpr std::chrono::seconds trackWait{300};

// A folder of the run's own, removed with everything in it when the run ends.
class RunFolder {
 public:
  explicit RunFolder(const std::string& dataDir) {
    if (!dataDir.empty()) {
      path_ = dataDir;
      return;
    }
    std::string pattern = (fs::temp_directory_path() / "downbeat-autoplay-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    temporary_ = true;
  }
  ~RunFolder() {
    if (!temporary_) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool temporary_ = false;
};

// The log goes to the run's folder only: the tool's output is its results.
class QuietLog {
 public:
  explicit QuietLog(const fs::path& file) {
    platform::log::setEcho(false);
    platform::log::setFile(file);
  }
  ~QuietLog() {
    platform::log::setFile({});
    platform::log::setEcho(true);
  }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

bool resultsShown() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr && director->resultsShown;
}

bool trackReady() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr && director->analyzer != nullptr && director->analyzer->isReady();
}

// Frames until the results show. The fight's frames are counted against the limit from the
// moment the track is ready: until then the analysis pass runs on its worker thread, and the
// frames waiting for it (paced so they do not race it) play no part in the fight.
platform::Status playToResults(platform::Engine& engine, std::int64_t limit, std::int64_t& frames) {
  const auto waitStart = std::chrono::steady_clock::now();
  std::int64_t fightFrames = 0;
  while (!resultsShown()) {
    if (trackReady()) {
      if (++fightFrames > limit)
        return platform::Error{"the level did not reach its results within " + std::to_string(limit) +
                               " frames"};
    } else {
      if (std::chrono::steady_clock::now() - waitStart > trackWait)
        return platform::Error{"the level's track never became ready"};
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    engine.runFrame(GameHost::headlessFrameSeconds);
    ++frames;
  }
  return {};
}

AutoplayOutcome failed(int exitCode, std::string error) { return {std::nullopt, exitCode, std::move(error)}; }

}  // namespace

AutoplayOutcome runAutoplay(const AutoplayRequest& request) {
  auto catalog = session::loadLevelCatalog();
  if (!catalog) return failed(1, "the level catalogue cannot be read: " + catalog.error());
  const session::CatalogLevel* chosen = nullptr;
  for (const session::CatalogLevel& level : catalog->levels) {
    if (level.number == request.level) chosen = &level;
  }
  if (chosen == nullptr) {
    return failed(2, "there is no catalogue level " + std::to_string(request.level) + " (the catalogue has " +
                         std::to_string(catalog->levels.size()) + " levels, 1 to " +
                         std::to_string(catalog->levels.size()) + ")");
  }
  session::CatalogLevel level = *chosen;
  if (request.songBars) level.song.bars = *request.songBars;

  RunFolder folder(request.dataDir);
  if (folder.path().empty()) return failed(1, "no temporary folder can be made for the run");
  const platform::DataFolders folders = platform::DataFolders::resolve(folder.path().string());
  if (platform::Status made = folders.create(); !made)
    return failed(1, "the data folders cannot be made: " + made.error());
  QuietLog quiet(folders.logFile());
  platform::Random::seedShared(request.seed);

  platform::Preferences preferences(folders.preferencesFile());
  CatalogSongCache songs;
  auto host = GameHost::create({.headless = true, .skipDrawing = !request.drawFrames},
                               std::make_unique<AutoplayBot>(request.bot, request.seed));
  if (!host) return failed(1, "the headless host cannot start");
  platform::Engine& engine = host->engine();
  BattleServices services{engine, preferences, host->input(), host->audio().mixer()};
  services.analysisCache = folders.persistentData;
  services.touchControls = &host->touchControls();
  registerBattleScenes(services);

  platform::Scene& first = engine.scenes().activeScene();
  auto& game = first.createObject("GameSession").addComponent<session::GameSession>();
  game.difficulty = request.difficulty;
  const auto& store = first.createObject("Experience").addComponent<session::ExperienceStore>(preferences);
  AutoplayResults results;
  results.expBefore = store.getExp();

  using Clock = std::chrono::steady_clock;
  const Clock::time_point startBegin = Clock::now();
  if (platform::Status started = startCatalogQuickBattle(services, songs, level); !started)
    return failed(1, "the level does not start: " + started.error());
  const Clock::time_point framesBegin = Clock::now();
  results.startSeconds = std::chrono::duration<double>(framesBegin - startBegin).count();
  const auto limit =
      static_cast<std::int64_t>((level.songSeconds() + extraSeconds) / GameHost::headlessFrameSeconds);
  if (platform::Status played = playToResults(engine, limit, results.frames); !played)
    return failed(1, played.error());
  results.frameSeconds = std::chrono::duration<double>(Clock::now() - framesBegin).count();
  const session::LevelDirector* director = session::LevelDirector::instance();
  if (director == nullptr || !director->runSummary())
    return failed(1, "the level showed its results without a summary of the run");

  const session::RunSummary& run = *director->runSummary();
  results.victory = run.victory;
  results.score = run.score;
  results.finalScore = session::finalScoreOf(run);
  results.kills = run.kills;
  results.misses = run.misses;
  results.beats = run.beatsPlayed;
  results.damage = run.damage;
  results.maxCombo = run.maxCombo;
  results.songTime = run.songTime;
  results.expAfter = session::ExperienceStore::instance() != nullptr
                         ? session::ExperienceStore::instance()->getExp()
                         : results.expBefore;
  // A run whose experience did not reach the file has not done what it reports.
  if (platform::Status stored = preferences.flush(std::chrono::seconds(5)); !stored)
    return failed(1, "the run's experience is not stored: " + stored.error());
  return {results, 0, {}};
}

}  // namespace dojo::app
