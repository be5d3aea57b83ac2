// The tournament screen's figures: a TournamentMenu of 50 events built and shown (budget: a
// quarter of a 60 Hz frame, 4.2 ms); the work a countdown second adds (every entry's and the
// details' tick; budget 1 % of a frame, 0.17 ms), beside a whole frame of the open menu taking
// that tick; and a four-minute MP3 chosen to Play ready, read and analysed without the analysis
// cache (budget: 100 times real time, 2.4 s). The MP3 is encoded here with libmp3lame into a
// temporary folder; no audio is committed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/RhythmAnalyzer.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/GameHost.h"
#include "app/GameServices.h"
#include "app/TournamentMenuView.h"
#include "content/EventTime.h"
#include "content/MusicFile.h"
#include "content/TournamentListEntry.h"
#include "content/TournamentRun.h"
#include "content/TournamentScreen.h"
#include "platform/audio/AudioClip.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/input/InputSource.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/AtomicFile.h"
#include "session/GameSession.h"
#include "session/SceneNames.h"
#include "support/Mp3Encoding.h"

namespace {

namespace fs = std::filesystem;
using namespace dojo;

constexpr double songSeconds = 240;

fs::path benchFolder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("dojo-tournament-bench-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::vector<content::TournamentRecord> eventsOf(int count) {
  static const char* pictures[] = {"event/flame", "event/wave", "event/star", "event/moon", "event/blades"};
  std::vector<content::TournamentRecord> events;
  for (int i = 0; i < count; ++i) {
    content::TournamentRecord record;
    record.name = "event" + std::to_string(i);
    record.info.eventName = "Event number " + std::to_string(i);
    record.info.songName = "Song " + std::to_string(i);
    record.info.bpm = 128;
    record.info.trackLength = 240;
    record.info.endTime = "31/12/2099 18:00";
    record.info.listImage = pictures[i % 5];
    record.info.minRank = i % 3;
    record.info.maxRank = i % 4 == 0 ? 0 : 9;
    record.info.badgeFirst = "gold";
    record.info.badgeSecond = "silver";
    record.info.badgeThird = "bronze";
    events.push_back(record);
  }
  return events;
}

std::unique_ptr<app::Game> gameWithEvents(const std::string& name, int count) {
  platform::log::setEcho(false);
  app::LaunchOptions options;
  options.dataDir = benchFolder(name).string();
  options.headless = true;
  options.vsync = false;
  options.startScene = "MainMenu";
  std::unique_ptr<app::Game> game = app::Game::start(options);
  if (!game) return nullptr;
  game->host().engine().runHeadless(app::GameHost::headlessFrameSeconds, 2);
  game->services().tournaments->tournaments = eventsOf(count);
  return game;
}

void BM_TournamentMenuOf50Built(benchmark::State& state) {
  std::unique_ptr<app::Game> game = gameWithEvents("build", 50);
  if (!game) return state.SkipWithError("the game does not start headless");
  platform::Engine& engine = game->host().engine();
  for (auto _ : state) {
    engine.scenes().loadScene(session::SceneNames::tournamentMenu);
    engine.runFrame(app::GameHost::headlessFrameSeconds);  // the screen starts and lists the events
  }
  const platform::Object* object = engine.scenes().find("TournamentScreen");
  const auto* view = object != nullptr ? object->getComponent<app::TournamentMenuView>() : nullptr;
  if (view == nullptr || view->rows().size() != 50)
    state.SkipWithError("the menu does not list the 50 events");
}
BENCHMARK(BM_TournamentMenuOf50Built)->Unit(benchmark::kMillisecond);

// What a second adds: every entry's countdown and the details' ticked and their texts made.
void BM_CountdownSecondOf50(benchmark::State& state) {
  const std::vector<content::TournamentRecord> events = eventsOf(50);
  content::TournamentTexts texts;
  texts.entryOver = "event is over";
  texts.rankFrom = "rank {min}+";
  texts.rankWindow = "rank {min}-{max}";
  platform::Random random(1);
  std::vector<content::TournamentListEntry> entries;
  for (std::size_t i = 0; i < events.size(); ++i)
    entries.push_back(content::TournamentListEntry::setUp(i, events[i].info, {"event/star"},
                                                          3'000'000'000 + i, texts, random));
  std::int64_t details = 3'000'000'000;
  for (auto _ : state) {
    for (content::TournamentListEntry& entry : entries) entry.tick(texts.entryOver);
    const content::CountdownTick tick = content::countdownTick(details, "over");
    details = tick.remaining;
    benchmark::DoNotOptimize(tick.text.data());
  }
}
BENCHMARK(BM_CountdownSecondOf50)->Unit(benchmark::kMicrosecond);

// A whole frame of the open 50-event menu that takes a countdown second (for comparison).
void BM_TournamentMenuFrameWithTick(benchmark::State& state) {
  std::unique_ptr<app::Game> game = gameWithEvents("frame", 50);
  if (!game) return state.SkipWithError("the game does not start headless");
  platform::Engine& engine = game->host().engine();
  engine.scenes().loadScene(session::SceneNames::tournamentMenu);
  engine.runHeadless(app::GameHost::headlessFrameSeconds, 3);
  for (auto _ : state) engine.runFrame(1.0);
}
BENCHMARK(BM_TournamentMenuFrameWithTick)->Unit(benchmark::kMicrosecond);

// A four-minute MP3 chosen on the screen until Play is ready: read off the main thread, its
// length checked, analysed with no cache to take it from.
void BM_FourMinuteMp3ChosenToPlayReady(benchmark::State& state) {
  platform::log::setEcho(false);
  const fs::path folder = benchFolder("song");
  const fs::path song = folder / "four minutes.mp3";
  if (!platform::AtomicFile::writeBytes(song, test::encodeMp3({.seconds = songSeconds})))
    return state.SkipWithError("the MP3 cannot be written");
  const content::DecodedMusic probe = content::decodeMusicFile(song.string());
  if (!probe.clip) return state.SkipWithError("the MP3 does not decode");

  platform::Engine engine;
  engine.scenes().activeScene().createObject("GameSession").addComponent<session::GameSession>();
  content::TournamentRun run;
  run.tournaments = eventsOf(1);
  run.tournaments[0].info.minRank = 0;
  run.tournaments[0].info.trackLength = static_cast<float>(probe.clip->lengthSeconds());
  content::TournamentScreenConfig config;
  config.waveform.width = 560;
  config.waveform.height = 110;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.tournaments[0].info.trackPath.clear();
    const fs::path cache = folder / ("cache" + std::to_string(round++));
    platform::Object& object = engine.scenes().activeScene().createObject("TournamentScreen");
    auto& analyzer = object.addComponent<analysis::RhythmAnalyzer>();
    analyzer.setPrecalculate(true);
    analyzer.setCacheFolder(cache);
    auto& screen = object.addComponent<content::TournamentScreen>(
        config, run, 1, [] { return std::int64_t{1'800'000'000}; }, folder / "scratch");
    engine.runFrame(app::GameHost::headlessFrameSeconds);
    state.ResumeTiming();
    if (!screen.chooseSongFile(song.string())) return state.SkipWithError("the song is refused");
    while (screen.phase == content::TournamentScreen::Phase::Decoding ||
           screen.phase == content::TournamentScreen::Phase::Analysing) {
      engine.runFrame(app::GameHost::headlessFrameSeconds);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    state.PauseTiming();
    if (!screen.canPlay()) return state.SkipWithError(("Play is not ready: " + screen.popup.text).c_str());
    object.destroy();
    engine.runFrame(app::GameHost::headlessFrameSeconds);
    fs::remove_all(cache);
    state.ResumeTiming();
  }
  state.counters["xRealTime"] =
      benchmark::Counter(songSeconds, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(folder);
}
BENCHMARK(BM_FourMinuteMp3ChosenToPlayReady)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
