#include "app/AutoplayRun.h"

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "analysis/RhythmAnalyzer.h"
#include "app/AutoplayArena.h"
#include "app/BattleScene.h"
#include "app/CatalogSongCache.h"
#include "app/GameHost.h"
#include "frontend/BattleView.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/decoding/SoundFileWriter.h"
#include "platform/drawing/Renderer.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/AtomicFile.h"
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
platform::Status playToResults(platform::Engine& engine, std::int64_t limit, std::int64_t& frames,
                               const std::function<void()>& afterFightFrame) {
  const auto waitStart = std::chrono::steady_clock::now();
  std::int64_t fightFrames = 0;
  while (!resultsShown()) {
    const bool fightFrame = trackReady();
    if (fightFrame) {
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
    if (fightFrame) afterFightFrame();
  }
  return {};
}

std::string secondsText(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

// What the request asks that cannot be met, found before the run.
std::optional<std::string> requestProblem(const AutoplayRequest& request, double songSeconds) {
  for (std::size_t i = 0; i < request.at.size(); ++i) {
    const double at = request.at[i];
    if (!std::isfinite(at) || at < 0)
      return "--at " + secondsText(at) + " is not a moment of the song (seconds, 0 or more)";
    if (at > songSeconds)
      return "--at " + secondsText(at) + " lies beyond the song's end at " + secondsText(songSeconds) + " s";
    if (i > 0 && at <= request.at[i - 1])
      return "the --at times must rise: " + secondsText(at) + " comes after " +
             secondsText(request.at[i - 1]);
  }
  if (!request.screenshots.empty() && request.screenshots.size() != request.at.size()) {
    return std::to_string(request.screenshots.size()) + " --screenshot files for " +
           std::to_string(request.at.size()) + " --at times: one picture is taken per moment";
  }
  std::vector<fs::path> outputs = request.screenshots;
  if (!request.audio.empty()) outputs.push_back(request.audio);
  std::set<fs::path> seen;
  for (const fs::path& file : outputs) {
    std::error_code error;
    if (file.empty() || !file.has_filename()) return "\"" + file.string() + "\" names no file";
    if (fs::is_directory(file, error)) return file.string() + " is a folder, not a file to write";
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(folder, error)) return "the folder of " + file.string() + " does not exist";
    if (!seen.insert(fs::absolute(file, error).lexically_normal()).second)
      return file.string() + " is given twice";
  }
  return std::nullopt;
}

// The stage at the request's moments: the first fight frame whose song time reaches each,
// noted at the frame's draw stage (after the host drew it, when pictures are asked for).
class MomentTaker {
 public:
  MomentTaker(const std::vector<double>& at, bool pictures) : at_(at), pictures_(pictures) {}

  bool due() const {
    const session::LevelDirector* director = session::LevelDirector::instance();
    return next_ < at_.size() && trackReady() && director != nullptr && director->songTime >= at_[next_];
  }
  bool pictureDue() const { return pictures_ && due(); }

  void noteIfDue(platform::Engine& engine, platform::Renderer& renderer) {
    if (!due()) return;
    const platform::Object* stage = engine.scenes().activeScene().find("Stage");
    const auto* view = stage != nullptr ? stage->getComponent<frontend::BattleView>() : nullptr;
    const frontend::StageMoment now = view != nullptr ? view->stageMoment() : frontend::StageMoment{};
    AutoplayMoment arena = arenaMoment(engine);
    std::vector<std::uint8_t> png;
    if (pictures_) {
      std::optional<platform::PixelTexture> picture = renderer.readPixels();
      if (picture) png = picture->encodePng();
      if (png.empty() && !problem_)
        problem_ = "the picture at " + secondsText(at_[next_]) + " s could not be made";
    }
    // Moments closer together than a frame share it.
    while (due()) {
      moments_.push_back({at_[next_], session::LevelDirector::instance()->songTime, now, arena.bands,
                          arena.beatOscillators, arena.timeOscillators});
      if (pictures_) pngs_.push_back(png);
      ++next_;
    }
  }

  bool complete() const { return next_ == at_.size(); }
  double missed() const { return at_[next_]; }
  const std::optional<std::string>& problem() const { return problem_; }
  std::vector<AutoplayMoment>& moments() { return moments_; }
  const std::vector<std::vector<std::uint8_t>>& pngs() const { return pngs_; }

 private:
  const std::vector<double>& at_;
  bool pictures_;
  std::size_t next_ = 0;
  std::vector<AutoplayMoment> moments_;
  std::vector<std::vector<std::uint8_t>> pngs_;
  std::optional<std::string> problem_;
};

// What the mixer played from the frame the track is ready on, and where each game frame's
// sound begins in it.
class SoundRecorder {
 public:
  void reserve(double seconds) {
    samples_.reserve(static_cast<std::size_t>(seconds * platform::HeadlessAudioDevice::defaultSampleRate) *
                     2);
  }
  void take(std::span<const float> mixed) {
    frameStart_ = static_cast<std::int64_t>(samples_.size() / 2);
    samples_.insert(samples_.end(), mixed.begin(), mixed.end());
  }
  // Where the sound of the frame last mixed begins.
  std::int64_t frameStart() const { return frameStart_; }
  std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size() / 2); }

  platform::AudioClip clip() const {
    platform::AudioClip clip("autoplay", frames(), 2, platform::HeadlessAudioDevice::defaultSampleRate);
    clip.setData(samples_, 0);
    return clip;
  }

 private:
  std::vector<float> samples_;
  std::int64_t frameStart_ = 0;
};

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
  if (auto problem = requestProblem(request, level.songSeconds())) return failed(2, *problem);
  if (auto problem = arenaProblem(request.arena)) return failed(2, *problem);

  RunFolder folder(request.dataDir);
  if (folder.path().empty()) return failed(1, "no temporary folder can be made for the run");
  const platform::DataFolders folders = platform::DataFolders::resolve(folder.path().string());
  if (platform::Status made = folders.create(); !made)
    return failed(1, "the data folders cannot be made: " + made.error());
  QuietLog quiet(folders.logFile());
  platform::Random::seedShared(request.seed);

  platform::Preferences preferences(folders.preferencesFile());
  CatalogSongCache songs;
  const bool pictures = !request.screenshots.empty();
  const bool sound = !request.audio.empty();
  MomentTaker moments(request.at, pictures);
  SoundRecorder recorder;
  auto host = GameHost::create({.headless = true,
                                .drawHeadless = pictures,
                                .skipDrawing = !request.drawFrames,
                                .mixHeadlessAudio = sound},
                               std::make_unique<AutoplayBot>(request.bot, request.seed));
  if (!host) return failed(1, "the headless host cannot start");
  platform::Engine& engine = host->engine();
  host->drawFramesWhen([&moments] { return moments.pictureDue(); });
  // Added after the host's own hooks: the frame's sound is mixed and its picture drawn by now.
  engine.addHook(platform::FrameHook::Draw,
                 [&moments, &engine, renderer = &host->renderer()](const platform::Time&) {
                   moments.noteIfDue(engine, *renderer);
                 });
  if (sound) {
    recorder.reserve(level.songSeconds() + extraSeconds);
    engine.addHook(platform::FrameHook::Audio,
                   [&recorder, device = host->headlessAudio()](const platform::Time&) {
                     if (trackReady()) recorder.take(device->lastOutput());
                   });
  }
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
  services.stageSeed = request.seed;
  services.arenaFilesToo = true;
  if (platform::Status started = startCatalogQuickBattle(services, songs, level, request.arena); !started)
    return failed(1, "the level does not start: " + started.error());
  results.arena = stagedArena(engine);
  const Clock::time_point framesBegin = Clock::now();
  results.startSeconds = std::chrono::duration<double>(framesBegin - startBegin).count();
  const auto limit =
      static_cast<std::int64_t>((level.songSeconds() + extraSeconds) / GameHost::headlessFrameSeconds);
  // The actions a frame took began their sounds with that frame's mix.
  std::size_t actionsSeen = 0;
  auto afterFightFrame = [&] {
    const session::LevelDirector* director = session::LevelDirector::instance();
    if (!sound || director == nullptr) return;
    const std::size_t now = director->actionTimings.size();
    if (now < actionsSeen) results.actionSoundFrames.resize(now);  // a restart cleared them
    for (std::size_t i = std::min(actionsSeen, now); i < now; ++i)
      results.actionSoundFrames.push_back(recorder.frameStart());
    actionsSeen = now;
  };
  if (platform::Status played = playToResults(engine, limit, results.frames, afterFightFrame); !played)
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
  results.actions = director->actionTimings;
  // A run whose experience did not reach the file has not done what it reports.
  if (platform::Status stored = preferences.flush(std::chrono::seconds(5)); !stored)
    return failed(1, "the run's experience is not stored: " + stored.error());

  if (moments.problem()) return failed(1, *moments.problem());
  if (!moments.complete()) {
    return failed(1, "the run ended at song time " + secondsText(run.songTime) + " s, before --at " +
                         secondsText(moments.missed()));
  }
  results.moments = std::move(moments.moments());
  // Written only now, each file whole: a run that failed leaves none behind.
  for (std::size_t i = 0; i < request.screenshots.size(); ++i) {
    if (platform::Status saved = platform::AtomicFile::writeBytes(request.screenshots[i], moments.pngs()[i]);
        !saved)
      return failed(
          1, "the picture " + request.screenshots[i].string() + " cannot be written: " + saved.error());
  }
  if (sound) {
    results.soundFrames = recorder.frames();
    try {
      const std::vector<std::uint8_t> wav =
          platform::encodeSoundFile(recorder.clip(), platform::SoundFileType::Wav16, request.audio.string());
      if (platform::Status saved = platform::AtomicFile::writeBytes(request.audio, wav); !saved)
        return failed(1, "the sound " + request.audio.string() + " cannot be written: " + saved.error());
    } catch (const platform::AudioFileError& error) {
      return failed(1, error.what());
    }
  }
  return {results, 0, {}};
}

}  // namespace dojo::app
