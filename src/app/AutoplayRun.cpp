#include "app/AutoplayRun.h"

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "analysis/RhythmAnalyzer.h"
#include "app/AbilityAssembly.h"
#include "app/AutoplayArena.h"
#include "app/BattleScene.h"
#include "app/CatalogSongCache.h"
#include "app/CustomTrackPreparation.h"
#include "app/GameHost.h"
#include "app/LanguageChoice.h"
#include "app/QuietLog.h"
#include "app/ReplayOfRun.h"
#include "app/RunFolder.h"
#include "combat/AbilityManager.h"
#include "combat/PlayerFighter.h"
#include "combat/StrikeRange.h"
#include "content/CustomTracksScreen.h"
#include "content/LevelSelectScreen.h"
#include "content/TournamentRun.h"
#include "frontend/BattleView.h"
#include "frontend/LocalizationManager.h"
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
#include "platform/storage/Resources.h"
#include "session/ExperienceStore.h"
#include "session/GameSession.h"
#include "session/LevelCatalog.h"
#include "session/LevelDirector.h"
#include "session/RunSummary.h"
#include "synth/CombatSounds.h"

namespace dojo::app {

namespace {

namespace fs = std::filesystem;

// Beyond the song's end: the closing wait before the results and a margin for the load.
constexpr double extraSeconds = 30;
// Wall time the track's analysis may take before the run gives up.
constexpr std::chrono::seconds trackWait{300};

bool resultsShown() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr && director->resultsShown;
}

bool trackReady() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr && director->analyzer != nullptr && director->analyzer->isReady();
}

bool analysisPassRunning() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr && director->analyzer != nullptr && director->analyzer->passRunning();
}

// Frames until the results show. The fight's frames are counted against the limit from the
// moment the track is ready: until then the analysis pass runs on its worker thread, and no frame
// runs while it works, so the same run has the same frames before the fight however fast the
// machine is (the stage's clocks count those frames too: same seed, same pictures).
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
      do {
        if (std::chrono::steady_clock::now() - waitStart > trackWait)
          return platform::Error{"the level's track never became ready"};
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      } while (analysisPassRunning());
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
      moments_.push_back({at_[next_], session::LevelDirector::instance()->songTime, now,
                          musicMomentOf(engine.scenes().activeScene()), arena.bands, arena.beatOscillators,
                          arena.timeOscillators});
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

// The fighter and its reach once the start pause is over; false until then.
bool noteLevelStart(AutoplayLevelStart& start) {
  const session::LevelDirector* director = session::LevelDirector::instance();
  const combat::PlayerFighter* fighter = combat::PlayerFighter::instance();
  const combat::StrikeRange* range = combat::StrikeRange::instance();
  if (director == nullptr || director->introRunning || fighter == nullptr || range == nullptr) return false;
  start = {fighter->health,   fighter->maxHealth, fighter->charges, range->leftReach,
           range->rightReach, range->stageWidth,  fighter->score};
  return true;
}

AutoplayOutcome failed(int exitCode, std::string error) { return {std::nullopt, exitCode, std::move(error)}; }

// The level started as the level select's Play starts it: the screen opened, the level chosen
// (its lock bypassed), the selector showing the run's difficulty; a replay is handed to the
// session as the replay list's Play hands it, so it plays at its own difficulty.
platform::Status startFromLevelSelect(platform::Engine& engine, platform::Preferences& preferences,
                                      const fs::path& gameData, std::vector<session::CatalogLevel> levels,
                                      const session::CatalogLevel& level, CatalogSongCache& songs,
                                      const AutoplayRequest& request) {
  std::size_t index = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].levelName == level.levelName) {
      levels[i] = level;  // a shortened song (tests) plays as asked
      index = i;
    }
  }
  platform::Object& object = engine.scenes().activeScene().createObject("LevelSelect");
  object.setActive(false);
  auto& screen = object.addComponent<content::LevelSelectScreen>(preferences, gameData, std::move(levels));
  screen.songFor = [&songs](const session::CatalogLevel& chosen) { return songs.clipFor(chosen); };
  const session::Difficulty difficulty = request.difficulty;
  screen.view.difficulty = [difficulty] { return difficulty; };
  object.setActive(true);
  engine.runFrame(GameHost::headlessFrameSeconds);  // the screen opens
  session::GameSession* game = session::GameSession::instance();
  if (game == nullptr) return platform::Error{"there is no game session"};
  if (request.replay) {
    game->difficulty = request.replay->difficulty;
    game->replayToPlay = std::make_shared<const session::RecordedRun>(request.replay->run);
    game->replaySpeed = request.speed;
    game->isReplay = true;
  }
  if (!screen.selectLevel(index, true)) return platform::Error{"the level select did not take the level"};
  return screen.playLevel();
}

}  // namespace

AutoplayOutcome runAutoplay(const AutoplayRequest& request) {
  const bool ownMusic = !request.track.empty() || request.tournament;
  auto catalog = session::loadLevelCatalog();
  if (!catalog && !ownMusic) return failed(1, "the level catalogue cannot be read: " + catalog.error());
  std::optional<session::CatalogLevel> level;
  if (!ownMusic) {
    const session::CatalogLevel* chosen = nullptr;
    if (request.replay) {
      // Only a catalogue level's replay plays back; a custom track's record holds no level.
      if (!request.replay->isCustomTrack) chosen = catalog->find(request.replay->levelName);
      if (chosen == nullptr)
        return failed(2, "the replay \"" + request.replay->name +
                             "\" is not one of a catalogue level (level \"" + request.replay->levelName +
                             "\")");
    } else {
      for (const session::CatalogLevel& entry : catalog->levels) {
        if (entry.number == request.level) chosen = &entry;
      }
    }
    if (chosen == nullptr) {
      return failed(2, "there is no catalogue level " + std::to_string(request.level) +
                           " (the catalogue has " + std::to_string(catalog->levels.size()) +
                           " levels, 1 to " + std::to_string(catalog->levels.size()) + ")");
    }
    level = *chosen;
    if (request.songBars) level->song.bars = *request.songBars;
    if (auto problem = requestProblem(request, level->songSeconds())) return failed(2, *problem);
  }
  if (auto problem = arenaProblem(request.arena)) return failed(2, *problem);

  RunFolder folder(request.dataDir);
  if (folder.path().empty()) return failed(1, "no temporary folder can be made for the run");
  const platform::DataFolders folders = platform::DataFolders::resolve(folder.path().string());
  if (platform::Status made = folders.create(); !made)
    return failed(1, "the data folders cannot be made: " + made.error());
  QuietLog quiet(folders.logFile());
  platform::Random::seedShared(request.seed);

  platform::Preferences preferences(folders.preferencesFile());
  // The events a tournament run fetched: the scenes' screens read them to the end of the run.
  content::TournamentRun tournamentRun;
  CatalogSongCache songs;
  const bool pictures = !request.screenshots.empty();
  const bool sound = !request.audio.empty();
  MomentTaker moments(request.at, pictures);
  SoundRecorder recorder;
  auto host = GameHost::create(
      {.headless = true,
       .drawHeadless = pictures,
       .skipDrawing = !request.drawFrames,
       .mixHeadlessAudio = sound},
      std::make_unique<AutoplayBot>(request.replay ? BotKind::Idle : request.bot, request.seed));
  if (!host) return failed(1, "the headless host cannot start");
  platform::Engine& engine = host->engine();
  chooseLanguage({}, preferences, engine.scenes());
  struct LanguageDetach {
    ~LanguageDetach() { frontend::LocalizationManager::setup({}); }
  } detach;
  host->drawFramesWhen([&moments] { return moments.pictureDue(); });
  // Added after the host's own hooks: the frame's sound is mixed and its picture drawn by now.
  engine.addHook(platform::FrameHook::Draw,
                 [&moments, &engine, renderer = &host->renderer()](const platform::Time&) {
                   moments.noteIfDue(engine, *renderer);
                 });
  if (sound) {
    engine.addHook(platform::FrameHook::Audio,
                   [&recorder, device = host->headlessAudio()](const platform::Time&) {
                     if (trackReady()) recorder.take(device->lastOutput());
                   });
  }
  BattleServices services{engine, preferences, host->input(), host->audio().mixer()};
  services.analysisCache = folders.persistentData;
  services.touchControls = &host->touchControls();
  services.musicBars = !request.at.empty() || request.drawFrames;
  registerBattleScenes(services);

  platform::Scene& first = engine.scenes().activeScene();
  auto& game = first.createObject("GameSession").addComponent<session::GameSession>();
  game.difficulty = request.replay ? request.replay->difficulty : request.difficulty;
  const auto& store = first.createObject("Experience").addComponent<session::ExperienceStore>(preferences);
  combat::AbilityManager* abilities = ensureAbilityManager(first, preferences, platform::Resources::shared());
  if (abilities != nullptr) abilities->namesToApply = request.abilities;
  AutoplayResults results;
  results.expBefore = store.getExp();

  using Clock = std::chrono::steady_clock;
  const Clock::time_point startBegin = Clock::now();
  // The fighter's sounds are rendered once per run, on first use: here, on another core while
  // this one renders the level's song. Assembling the scene waits for them.
  const auto combatSoundsReady = std::async(std::launch::async, [] { synth::combatSounds(); });
  services.stageSeed = request.seed;
  services.arenaFilesToo = true;
  double songSeconds = 0;
  if (level) {
    songSeconds = level->songSeconds();
    if (platform::Status started = startFromLevelSelect(engine, preferences, folders.gameData,
                                                        catalog->levels, *level, songs, request);
        !started)
      return failed(1, "the level does not start: " + started.error());
    // The level select stages each level in its own arena; --arena stages it elsewhere.
    if (!request.arena.empty()) game.arenaName = request.arena;
  } else if (request.tournament) {
    // The event goes through the tournament screen's own choice, check, analysis and play.
    const TournamentPreparation prepared = prepareTournamentLevel(
        engine, preferences, folders, tournamentRun, *request.tournament, GameHost::headlessFrameSeconds);
    if (prepared.exitCode != 0) return failed(prepared.exitCode, prepared.error);
    songSeconds = game.track.clip ? game.track.clip->lengthSeconds() : 0;
    if (auto problem = requestProblem(request, songSeconds)) return failed(2, *problem);
    results.bpm = game.track.bpm;
    results.event = AutoplayEventEntry{request.tournament->event, prepared.leaderboardName, false, {}};
  } else {
    // The track goes through the Your Music screen's own pick, analysis and play.
    const CustomTrackPreparation prepared = prepareCustomTrack(engine, host->audio().mixer(), folders,
                                                               request.track, GameHost::headlessFrameSeconds);
    if (prepared.exitCode != 0) return failed(prepared.exitCode, prepared.error);
    songSeconds = game.track.clip ? game.track.clip->lengthSeconds() : 0;
    if (auto problem = requestProblem(request, songSeconds)) return failed(2, *problem);
    results.bpm = game.track.bpm;
    if (platform::Status started = prepared.screen->playCustomTrack(); !started)
      return failed(1, "the level does not start: " + started.error());
  }
  if (sound) recorder.reserve(songSeconds + extraSeconds);
  const Clock::time_point framesBegin = Clock::now();
  results.startSeconds = std::chrono::duration<double>(framesBegin - startBegin).count();
  const auto limit = static_cast<std::int64_t>((songSeconds + extraSeconds) / GameHost::headlessFrameSeconds);
  // The actions a frame took began their sounds with that frame's mix.
  std::size_t actionsSeen = 0;
  bool levelStartNoted = false;
  auto afterFightFrame = [&] {
    if (!levelStartNoted) levelStartNoted = noteLevelStart(results.levelStart);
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
  if (abilities != nullptr) results.abilities = abilities->appliedNames;
  results.arena = stagedArena(engine);
  if (results.bpm)
    results.sync = AutoplaySync{director->detectedBeats, director->agreeingBeats, director->resyncs};
  if (results.event && director->scoreEntry()) {
    const session::CustomScoreSubmission& entry = *director->scoreEntry();
    results.event->leaderboardName = entry.leaderboardName;
    results.event->submitted = entry.score >= 1;
    results.event->detail = entry.detail;
  }
  // A run whose experience did not reach the file has not done what it reports.
  if (platform::Status stored = preferences.flush(std::chrono::seconds(5)); !stored)
    return failed(1, "the run's experience is not stored: " + stored.error());

  if (request.saveReplay) {
    if (auto saved = saveReplay(folders.gameData, *request.saveReplay,
                                abilities != nullptr ? abilities->appliedNames : std::vector<std::string>{});
        !saved)
      return failed(1, "the replay is not saved: " + saved.error());
  }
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
