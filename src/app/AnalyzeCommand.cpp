#include "app/AnalyzeCommand.h"

#include <unistd.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <mutex>
#include <numeric>
#include <sstream>
#include <thread>

#include "analysis/AudioFileTrackLoader.h"
#include "analysis/RhythmAnalyzer.h"
#include "analysis/StreamedBands.h"
#include "analysis/TrackFigures.h"
#include "app/CommandLine.h"
#include "app/MusicFiles.h"
#include "app/ProgressBar.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/helpers/WorkerPool.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/DataFolders.h"

namespace dojo::app {

namespace {

using Clock = std::chrono::steady_clock;
using analysis::RhythmAnalyzer;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

nlohmann::ordered_json onsetsJson(const analysis::AnalysisData& data) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& [frame, onset] : data.onsets) {
    list.push_back({{"index", onset.index}, {"strength", onset.strength}, {"rank", onset.rank}});
  }
  return list;
}

bool isUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

std::string hexOf(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

}  // namespace

int runAnalyze(const AnalyzeRequest& request, std::ostream& out, std::ostream& err) {
  const Clock::time_point decodeStart = Clock::now();
  std::shared_ptr<platform::AudioClip> clip;
  analysis::AudioFileTrackLoader loader;
  try {
    // The samples are not kept: each piece is reduced to the bands' sums, and hashed for the
    // cache, as it is decoded.
    clip = loader.OpenForPieces(request.file);
  } catch (const std::exception& e) {
    // Loader errors read "<file>: <reason>" already.
    err << "downbeat analyze: " << e.what() << "\n";
    return 2;
  }
  if (!clip || clip->frames <= 0) {
    err << "downbeat analyze: " << request.file << ": no decodable samples\n";
    return 2;
  }

  std::string decodeError;
  double decodeSeconds = 0;
  const Clock::time_point analysisStart = Clock::now();
  platform::HeadlessAudioDevice device(clip->sampleRate);  // outlives the scene's audio source
  platform::Engine engine;
  platform::Object& player = engine.scenes().activeScene().createObject("analyzer");
  player.addComponent<platform::AudioSourceComponent>(device.mixer());
  RhythmAnalyzer& analyzer = player.addComponent<RhythmAnalyzer>();
  analyzer.setPrecalculate(true);
  analyzer.setStoreAnalyses(!request.noCache);
  analyzer.setThreads(request.threads);
  analyzer.setCacheFolder(platform::DataFolders::resolve(request.dataDir).persistentData);
  analysis::StreamedBands streamed(clip->frames, loader.decodedChannels(), RhythmAnalyzer::standardBands());
  analyzer.setStreamedBands(&streamed);
  {
    const std::jthread decoder([&] {
      try {
        streamed.finish(loader.DecodeOpenedInto(streamed.pieces(request.threads)));
      } catch (const std::exception& e) {
        decodeError = e.what();
        streamed.abandon();  // lets the analysis end
      }
      decodeSeconds = secondsSince(decodeStart);
    });
    analyzer.NewSong(clip);
    const double frameSeconds = 1.0 / 30.0;
    while (!analyzer.isReady()) {
      engine.runFrame(frameSeconds);
      if (analyzer.isReady()) break;
      // The track is fed to the analysis only once it is decoded, and quickly: the bar shows
      // the decoding.
      if (request.progress && analyzer.totalFrames() > 0) drawProgressBar(err, streamed.progress());
      // The pass runs on its worker; polling it needs no more than a millisecond's attention.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (!decodeError.empty()) {
    if (request.progress) err << "\r\033[K";
    err << "downbeat analyze: " << decodeError << "\n";
    return 2;
  }
  const double analysisSeconds = secondsSince(analysisStart);
  if (request.progress) err << "\r\033[K" << std::flush;

  const int channels = loader.decodedChannels();
  const float bpm = analysis::mostFrequentBpm(analyzer.beats());
  const analysis::Loudness loudness = analysis::loudnessOf(analyzer.all(), analyzer.totalFrames());
  if (request.json) {
    nlohmann::ordered_json beats = nlohmann::ordered_json::array();
    for (const auto& [index, beat] : analyzer.beats()) {
      beats.push_back({{"index", beat.index}, {"bpm", beat.bpm}, {"length", beat.length}});
    }
    nlohmann::ordered_json changes = nlohmann::ordered_json::array();
    for (const auto& [index, value] : analyzer.changes())
      changes.push_back({{"index", index}, {"value", value}});
    nlohmann::ordered_json result = {
        {"file", request.file},
        {"sampleRate", clip->sampleRate},
        {"channels", channels},
        {"totalFrames", analyzer.totalFrames()},
        {"frameLength", analyzer.frameLength()},
        {"bpm", bpm},
        {"beats", std::move(beats)},
        {"onsets",
         {{"low", onsetsJson(analyzer.low())},
          {"mid", onsetsJson(analyzer.mid())},
          {"high", onsetsJson(analyzer.high())},
          {"all", onsetsJson(analyzer.all())}}},
        {"changes", std::move(changes)},
        {"magnitude", {{"avg", loudness.avg}, {"min", loudness.min}, {"max", loudness.max}}},
        {"seconds", {{"decode", decodeSeconds}, {"analysis", analysisSeconds}}},
    };
    // A name that is not UTF-8 (Latin-1 from an old archive) is shown with U+FFFD where a byte
    // does not fit; fileBytes holds the exact name.
    if (!isUtf8(request.file)) result["fileBytes"] = hexOf(request.file);
    const platform::AudioFormat& file = loader.fileFormat();
    if (file.sampleRate != clip->sampleRate || file.channels != channels) {
      result["fileFormat"] = {{"sampleRate", file.sampleRate}, {"channels", file.channels}};
    }
    out << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else {
    const double length = clip->lengthSeconds();
    const platform::AudioFormat& file = loader.fileFormat();
    std::string decodedFrom;
    if (file.sampleRate != clip->sampleRate)
      decodedFrom += "resampled from " + std::to_string(file.sampleRate) + " Hz";
    if (file.channels != channels) {
      decodedFrom += (decodedFrom.empty() ? "" : ", ") + std::string("mixed down from ") +
                     std::to_string(file.channels) + " channels";
    }
    out << request.file << "\n"
        << "  " << clip->sampleRate << " Hz, " << channels << " channel(s)"
        << (decodedFrom.empty() ? "" : " (" + decodedFrom + ")") << ", " << static_cast<int>(length) / 60
        << ":" << std::setw(2) << std::setfill('0') << static_cast<int>(length) % 60 << std::setfill(' ')
        << " (" << analyzer.totalFrames() << " frames)\n"
        << "  tempo " << bpm << " BPM, " << analyzer.beats().count() << " beats\n"
        << "  onsets: low " << analyzer.low().onsets.count() << ", mid " << analyzer.mid().onsets.count()
        << ", high " << analyzer.high().onsets.count() << ", all " << analyzer.all().onsets.count() << "\n"
        << "  loudness changes " << analyzer.changes().count() << ", loudness avg " << loudness.avg
        << " (min " << loudness.min << ", max " << loudness.max << ")\n"
        << std::fixed << std::setprecision(3) << "  decode " << decodeSeconds << " s, analysis "
        << analysisSeconds << " s\n"
        << std::defaultfloat;
  }
  return 0;
}

namespace {

// What one file of a batch printed, kept until every file before it has been printed.
struct BatchResult {
  std::string out;
  std::string err;
  int exitCode = 0;
  bool done = false;
};

std::size_t doneCount(const std::vector<BatchResult>& results) {
  return static_cast<std::size_t>(
      std::count_if(results.begin(), results.end(), [](const BatchResult& r) { return r.done; }));
}

// The threads one file of a batch decodes and analyses on: twice its share of the machine among
// the files that run beside it (at least one, at most a core each). With one thread a file, the
// longest files, started first, ran on alone at the end while the other cores idled; with two
// (a cut that costs a few frames' decoding), the cores stay shared out until the last files end.
std::size_t threadsPerFile(std::size_t jobs, std::size_t filesLeft) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(2 * cores / std::max<std::size_t>(1, std::min(jobs, filesLeft)), 1, cores);
}

}  // namespace

int runAnalyzeBatch(const AnalyzeBatch& batch, std::ostream& out, std::ostream& err) {
  std::error_code error;
  if (batch.inputs.size() == 1 && !std::filesystem::is_directory(batch.inputs.front(), error)) {
    AnalyzeRequest request = batch.each;
    request.file = batch.inputs.front();
    return runAnalyze(request, out, err);
  }
  const MusicFileSearch found = findMusicFiles(batch.inputs);
  for (const std::string& problem : found.problems) err << "downbeat analyze: " << problem << "\n";
  if (found.files.empty()) {
    err << "downbeat analyze: no music files found\n";
    return 1;
  }

  std::vector<BatchResult> results(found.files.size());
  std::mutex mutex;
  std::condition_variable finished;
  {
    platform::WorkerPool pool(std::min(batch.jobs, found.files.size()));
    // The largest files first: a long track started last would run on alone at the end.
    std::vector<std::size_t> order(found.files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::uintmax_t> sizes(found.files.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      std::error_code sizeError;
      const std::uintmax_t size = std::filesystem::file_size(found.files[i], sizeError);
      sizes[i] = sizeError ? 0 : size;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    for (std::size_t k = 0; k < order.size(); ++k) {
      pool.submit([&, k, i = order[k]] {
        AnalyzeRequest request = batch.each;
        request.file = found.files[i];
        request.progress = false;  // one bar for the whole batch
        request.threads = threadsPerFile(pool.threadCount(), found.files.size() - k);
        std::ostringstream fileOut;
        std::ostringstream fileErr;
        const int exitCode = runAnalyze(request, fileOut, fileErr);
        const std::lock_guard lock(mutex);
        results[i] = {fileOut.str(), fileErr.str(), exitCode, true};
        finished.notify_one();
      });
    }
    // Printed in the order given as soon as each file and all before it are done.
    std::size_t printed = 0;
    std::size_t done = 0;
    std::unique_lock lock(mutex);
    while (printed < results.size()) {
      finished.wait(lock, [&] { return results[printed].done || done < doneCount(results); });
      done = doneCount(results);
      while (printed < results.size() && results[printed].done) {
        if (batch.each.progress) err << "\r\033[K";
        out << results[printed].out << std::flush;
        err << results[printed].err << std::flush;
        ++printed;
      }
      if (batch.each.progress && printed < results.size()) drawCountBar(err, done, results.size());
    }
  }
  if (batch.each.progress) err << "\r\033[K" << std::flush;
  const auto failed = static_cast<std::size_t>(
      std::count_if(results.begin(), results.end(), [](const BatchResult& r) { return r.exitCode != 0; }));
  if (failed > 0) err << "downbeat analyze: " << failed << " of " << results.size() << " files failed\n";
  return failed > 0 || !found.problems.empty() ? 1 : 0;
}

void addAnalyzeCommand(CLI::App& app) {
  auto batch = std::make_shared<AnalyzeBatch>();
  CLI::App* command = app.add_subcommand(
      "analyze", "Analyse music files: tempo, beat grid, onsets, loudness (folders are searched)");
  command->add_option("FILE", batch->inputs, "Music files (MP3, WAV, FLAC or Ogg) or folders")->required();
  command->add_flag("--json", batch->each.json, "Print one JSON object a file, one a line");
  command->add_flag("--no-cache", batch->each.noCache, "Neither read nor write the analysis cache");
  command->add_option("--jobs", batch->jobs, "Files analysed at once (default: one per core)")
      ->check(CLI::Range(1, 1024));
  command->fallthrough();  // --data-dir may follow the command too
  command->callback([batch, command] {
    // The data folder is the program's own option, parsed by the parent.
    if (const CLI::Option* dataDir = command->get_parent()->get_option_no_throw("--data-dir")) {
      batch->each.dataDir = dataDir->count() > 0 ? dataDir->as<std::string>() : std::string();
    }
    batch->each.progress = isatty(STDERR_FILENO) != 0;
    if (const int exitCode = runAnalyzeBatch(*batch, std::cout, std::cerr); exitCode != 0) {
      throw CLI::RuntimeError(exitCode);
    }
  });
}

}  // namespace dojo::app
