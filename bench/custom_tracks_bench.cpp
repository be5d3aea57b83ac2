// The Your Music screen's figures, measured on the game headless (release build):
//   - ListThousandRecords: a library of 1,000 records; frames from the screen's start until it
//     lists them all, and the longest of those frames (target: listed within 6 frames);
//   - BrowserThousandFiles: the file browser open on a folder of 1,000 music files; CPU time of
//     one frame, update and drawing (target <= 2 ms);
//   - MenuFramesWhileAnalysing: a picked track decoded and analysed while the menu runs; the
//     longest frame until it is ready (target: none over 50 ms);
//   - PreviewHeard: a pick's preview, from play() until its source plays (target <= 0.3 s);
//   - FolderImport: a folder of music imported on all cores; tracks and audio seconds a second.
// Give --mp3=FILE (a 4-minute MP3) and --folder=DIR (music files for the import);
// bench/custom_tracks_bench.sh makes both and runs this.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/CustomTracksSceneData.h"
#include "app/Game.h"
#include "app/GameHost.h"
#include "app/MusicFiles.h"
#include "content/CustomTrackLibrary.h"
#include "content/CustomTracksScreen.h"
#include "content/LibraryImport.h"
#include "content/PreviewPlayer.h"
#include "frontend/FileBrowser.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/PixelTexture.h"
#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using dojo::content::CustomTracksScreen;

std::string mp3File;
std::string importFolder;

// Wall time, not CPU time, so waiting on other threads or on the disk is included.
double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Returns an empty folder. The process id keeps benches that run at the same time apart, and
// whatever an earlier process with the same id left behind is deleted first. The caller removes
// the folder when done.
fs::path benchFolder(const std::string& name) {
  const fs::path folder =
      fs::temp_directory_path() / ("dojo-custom-bench-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// The game headless on the Your Music scene over `dataDir`.
std::unique_ptr<dojo::app::Game> startYourMusic(const fs::path& dataDir) {
  dojo::app::LaunchOptions options;
  options.dataDir = dataDir.string();
  options.headless = true;
  options.vsync = false;
  options.startScene = "CustomTracksMenu";
  return dojo::app::Game::start(options);
}

// Gives null while the scene has no such object or the object has no screen component, so callers
// ask again after each frame until it appears.
CustomTracksScreen* screenOf(dojo::app::Game& game) {
  dojo::platform::Object* object = game.host().engine().scenes().find("CustomTracks");
  return object != nullptr ? object->getComponent<CustomTracksScreen>() : nullptr;
}

void ListThousandRecords(benchmark::State& state) {
  dojo::platform::log::setEcho(false);
  const fs::path data = benchFolder("list");
  // The records go to the gameData folder resolved from the same path that startYourMusic is given
  // below.
  const dojo::content::CustomTrackLibrary library(
      dojo::platform::DataFolders::resolve(data.string()).gameData);
  const dojo::platform::PixelTexture picture(4, 4, {255, 79, 139, 255});
  for (int i = 0; i < 1000; ++i) {
    dojo::content::CustomTrackRecord record;
    // Tempos cycle from 100 to 159 BPM, so the records are not all alike.
    record.bpm = 100 + static_cast<float>(i % 60);
    record.length = 180;
    record.maxMagnitude = 1;
    // No audio is written at this path; the bench stores only the record and the small picture.
    record.sourcePath = (data / ("song " + std::to_string(i) + ".mp3")).string();
    (void)library.saveCustomTrack("song " + std::to_string(i), record, picture);
  }
  double frames = 0, longest = 0;
  for (auto _ : state) {
    // Starting the game counts in the benchmark's own time but not in the two counters, which
    // cover only the frames run below.
    std::unique_ptr<dojo::app::Game> game = startYourMusic(data);
    if (!game) {
      state.SkipWithError("the game does not start headless");
      return;
    }
    dojo::platform::Engine& engine = game->host().engine();
    int count = 0;
    double slowest = 0;
    // Gives up after 60 frames, so a library that is never fully listed cannot hang the bench;
    // framesToList then reads 60.
    while (count < 60) {
      const Clock::time_point start = Clock::now();
      engine.runFrame(dojo::app::GameHost::headlessFrameSeconds);
      slowest = std::max(slowest, msSince(start));
      ++count;
      const CustomTracksScreen* screen = screenOf(*game);
      if (screen != nullptr && screen->listing.tracks.size() == 1000) break;
    }
    // Both counters keep the worst of the iterations, as the targets are upper limits.
    frames = std::max(frames, static_cast<double>(count));
    longest = std::max(longest, slowest);
  }
  state.counters["framesToList"] = frames;
  state.counters["longestFrameMs"] = longest;
  // Each game was destroyed at the end of its iteration, so none is still using the folder here.
  fs::remove_all(data);
}
BENCHMARK(ListThousandRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BrowserThousandFiles(benchmark::State& state) {
  dojo::platform::log::setEcho(false);
  const fs::path folder = benchFolder("browser");
  // One byte is enough: the browser is only asked to list these files, and nothing here opens them
  // as music.
  for (int i = 0; i < 1000; ++i) std::ofstream(folder / ("track " + std::to_string(i) + ".mp3")) << "x";
  dojo::platform::Preferences preferences(folder / "preferences.db");
  // Must be stored before the browser is created and runs its first frame, since this preference
  // is what points it at the folder.
  preferences.setString(dojo::frontend::FileBrowser::preferenceKey, folder.string());
  dojo::platform::Engine engine;
  dojo::platform::Input input;
  auto& browser =
      engine.scenes().activeScene().createObject("Browser").addComponent<dojo::frontend::FileBrowser>(
          input, dojo::platform::Rect{0, 0, 1280, 720}, preferences, std::vector<std::string>{".mp3"});
  // The first frame after creation is run here so that its one-time work stays out of the
  // per-frame figure.
  engine.runFrame(1.0 / 60);
  for (auto _ : state) {
    engine.runFrame(1.0 / 60);
    // A new list for each frame, so the allocations made while drawing are part of the cost.
    dojo::platform::DrawList list;
    browser.draw(list);
    benchmark::DoNotOptimize(list);
  }
  state.counters["rows"] = static_cast<double>(browser.rows().size());
  fs::remove_all(folder);
}
BENCHMARK(BrowserThousandFiles)->Unit(benchmark::kMicrosecond);

void MenuFramesWhileAnalysing(benchmark::State& state) {
  dojo::platform::log::setEcho(false);
  double longest = 0, frames = 0;
  int slowPhase = 0;
  for (auto _ : state) {
    // A new data folder for each iteration, so that no result stored by an earlier one can shorten
    // the analysis.
    const fs::path data = benchFolder("analyse");
    std::unique_ptr<dojo::app::Game> game = startYourMusic(data);
    if (!game) {
      state.SkipWithError("the game does not start headless");
      return;
    }
    dojo::platform::Engine& engine = game->host().engine();
    CustomTracksScreen* screen = nullptr;
    // Allows the scene up to ten frames to bring up the screen. If it is still null, the check
    // below stops before pickFile is called on it.
    for (int i = 0; i < 10 && screen == nullptr; ++i) {
      engine.runFrame(dojo::app::GameHost::headlessFrameSeconds);
      screen = screenOf(*game);
    }
    if (screen == nullptr || !screen->pickFile(mp3File)) {
      state.SkipWithError("the pick is refused");
      return;
    }
    double slowest = 0;
    int count = 0;
    // Ends on success, on failure or after 100,000 frames. Frames run back to back without
    // sleeping, so the frame count depends on the machine's speed.
    while (screen->phase != CustomTracksScreen::Phase::Ready &&
           screen->phase != CustomTracksScreen::Phase::Failed && count < 100000) {
      // Kept from before the frame because runFrame may itself move the phase on; a slow frame is
      // then charged to the phase it began in, unless it was the one that reached Ready.
      const auto before = screen->phase;
      const Clock::time_point start = Clock::now();
      engine.runFrame(dojo::app::GameHost::headlessFrameSeconds);
      const double took = msSince(start);
      if (took > slowest) {
        slowest = took;
        // Where the slowest frame fell: 1 decoding, 2 analysing, 3 the frame that finished.
        slowPhase = screen->phase == CustomTracksScreen::Phase::Ready ? 3 : static_cast<int>(before);
      }
      ++count;
    }
    // Also reached when the frame limit ran out. The loop body goes on after the error, so the
    // game and its folder are still cleaned up.
    if (screen->phase != CustomTracksScreen::Phase::Ready) state.SkipWithError(screen->failure.c_str());
    longest = std::max(longest, slowest);
    frames = count;
    // The game goes first, so that its data folder is not deleted while it is still running.
    game.reset();
    fs::remove_all(data);
  }
  state.counters["longestFrameMs"] = longest;
  state.counters["slowestIn"] = slowPhase;
  state.counters["frames"] = frames;
}
BENCHMARK(MenuFramesWhileAnalysing)->Unit(benchmark::kMillisecond)->Iterations(3);

void PreviewHeard(benchmark::State& state) {
  dojo::platform::log::setEcho(false);
  dojo::platform::HeadlessAudioDevice device(44100);
  dojo::platform::Engine engine;
  dojo::platform::Object& object = engine.scenes().activeScene().createObject("Preview");
  dojo::platform::AudioSource& source =
      object.addComponent<dojo::platform::AudioSourceComponent>(device.mixer()).source();
  auto& preview = object.addComponent<dojo::content::PreviewPlayer>();
  // Lets the new components go through one frame before the first pick is timed.
  engine.runFrame(1.0 / 60);
  double heard = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (!preview.play(mp3File)) {
      state.SkipWithError(preview.error().c_str());
      return;
    }
    while (!source.isPlaying()) engine.runFrame(1.0 / 60);
    heard = msSince(start);
    // SetIterationTime takes seconds, so 250 ms is passed as 0.25. The frames above run without
    // pause, which makes this the real delay rather than simulated time; stop() below is left out
    // of it.
    state.SetIterationTime(heard / 1000);
    preview.stop();
  }
  state.counters["heardMs"] = heard;
}
// UseManualTime makes the benchmark report the times passed to SetIterationTime instead of its
// own.
BENCHMARK(PreviewHeard)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void FolderImport(benchmark::State& state) {
  dojo::platform::log::setEcho(false);
  // The search for files happens once, before the loop, so the import figures do not include it.
  const std::vector<std::string> files = dojo::app::findMusicFiles({importFolder}).files;
  auto data = dojo::app::loadCustomTracksSceneData();
  if (files.empty() || !data) {
    state.SkipWithError("no music files, or no scene data");
    return;
  }
  double audioSeconds = 0, tracks = 0, wall = 0;
  for (auto _ : state) {
    const fs::path folder = benchFolder("import");
    // Library and cache both lie in a folder made for this iteration, so each import starts from
    // nothing.
    const dojo::content::CustomTrackLibrary library(folder / "data");
    const Clock::time_point start = Clock::now();
    dojo::content::LibraryImport import(files, data->config.waveform, folder / "cache", library);
    double seconds = 0;
    // Polls until every file has been taken. Only outcomes that were stored add their length, so
    // files that fail do not raise the audio rate.
    while (import.taken() < import.total()) {
      for (const dojo::content::ImportOutcome& outcome : import.collect())
        if (outcome.stored) seconds += outcome.stored->length;
      // Yields the core to the import between polls; at worst it adds about a millisecond to the
      // measured time.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    wall = msSince(start) / 1000;
    audioSeconds = seconds;
    tracks = static_cast<double>(import.stored());
    fs::remove_all(folder);
  }
  state.counters["tracks"] = tracks;
  state.counters["tracksPerSecond"] = tracks / wall;
  // Seconds of music per wall second: 2,400 s imported in 12 s give 200. The import counters
  // describe the last iteration.
  state.counters["realTimeX"] = audioSeconds / wall;
  // The machine's own figure, not one reported by the import; the standard lets it be 0 when
  // unknown.
  state.counters["threads"] = std::thread::hardware_concurrency();
}
BENCHMARK(FolderImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Replaces BENCHMARK_MAIN because the two file options must be read before any benchmark runs.
// Both are required, even if a filter selects a benchmark that uses neither.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // 6 and 9 are the lengths of the prefixes, so what remains is the bare path. If an option is
    // repeated, the last one wins.
    if (std::strncmp(argv[i], "--mp3=", 6) == 0) mp3File = argv[i] + 6;
    if (std::strncmp(argv[i], "--folder=", 9) == 0) importFolder = argv[i] + 9;
  }
  if (mp3File.empty() || importFolder.empty()) {
    std::cerr << "custom_tracks_bench: give --mp3=FILE (a 4-minute MP3) and --folder=DIR\n";
    return 1;
  }
  // Initialize takes out the flags it knows and leaves the rest. Unrecognised arguments are not
  // reported as errors here, so the two options above can stay in argv.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
