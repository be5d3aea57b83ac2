// The main menu's event download against an in-process event server: 50 events, each with an
// enemy set of about 200 KB, fetched and checked by the tournament loader as the menu runs it,
// while the main thread keeps 60 Hz frames. Figures: the feed's throughput (MB/s of the bytes
// served; target at least 20) and the main thread's cost per frame meanwhile, in percent of a
// 16.7 ms frame (mean and worst, wall and the thread's own processor time; target at most 5 %).
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "content/TournamentInfo.h"
#include "content/TournamentList.h"
#include "content/TournamentLoader.h"
#include "content/TournamentRun.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "platform/web/OnlineService.h"
#include "platform/xml/Xml.h"
#include "session/LevelSetCheck.h"
#include "session/LevelSets.h"
#include "support/HttpTestServer.h"

namespace {

using namespace dojo;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEvents = 50;
constexpr std::size_t kSetBytes = 200 * 1000;
constexpr double kFrameSeconds = 1.0 / 60;

// A catalogue enemy set grown by repeating its chunks until its text is about 200 KB.
std::string largeEnemySet() {
  const std::string text = platform::Resources::shared().loadText("LevelSets/level1_enemy").value();
  session::EnemySet set = session::parseEnemySet(text).value();
  const session::EnemySet original = set;
  std::string grown = platform::toXml(set);
  for (std::size_t round = 0; grown.size() < kSetBytes; ++round) {
    session::MobLevel& level = set.mobLevels[round % set.mobLevels.size()];
    const auto& from = original.mobLevels[round % original.mobLevels.size()].chunks;
    level.chunks.push_back(from[round % from.size()]);
    grown = platform::toXml(set);
  }
  return grown;
}

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::size_t serveFeed(test::HttpTestServer& server) {
  const std::string enemySet = largeEnemySet();
  const std::string chunkSet = platform::Resources::shared().loadText("LevelSets/level1_chunk").value();
  content::TournamentList list;
  std::size_t bytes = 0;
  for (int i = 0; i < kEvents; ++i) {
    const std::string name = "event" + std::to_string(i);
    content::TournamentInfo info;
    info.eventName = "Event " + std::to_string(i);
    info.songName = "Song";
    info.bpm = 128;
    info.trackLength = 183.25f;
    info.endTime = "31/12/2099 18:00";
    info.minRank = 1000;  // none eligible: the whole list is read, as with no banner
    const std::string infoText = platform::toXml(info);
    server.route("/" + name + "_enemy_set.xml", {200, enemySet, {}, 0});
    server.route("/" + name + "_chunk_set.xml", {200, chunkSet, {}, 0});
    server.route("/" + name + "_info.xml", {200, infoText, {}, 0});
    bytes += enemySet.size() + chunkSet.size() + infoText.size();
    list.names.push_back(name);
  }
  const std::string listText = platform::toXml(list);
  server.route("/tournaments.xml", {200, listText, {}, 0});
  return bytes + listText.size();
}

void TournamentFeed(benchmark::State& state) {
  test::HttpTestServer server;
  const std::size_t bytes = serveFeed(server);
  const fs::path folder = fs::temp_directory_path() / ("tournament-feed-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  double seconds = 0, meanPercent = 0, worstPercent = 0, cpuMeanPercent = 0, cpuWorstPercent = 0;
  std::size_t events = 0;
  for (auto _ : state) {
    fs::remove_all(folder / "tournaments");
    platform::Preferences preferences(folder / "preferences.db");
    platform::OnlineService service;
    service.setBaseUrl(server.url("/"));
    content::TournamentRun run;
    platform::Engine engine;
    auto& loader =
        engine.scenes().activeScene().createObject("Loader").addComponent<content::TournamentLoader>(
            run, service, preferences, folder / "tournaments");
    std::vector<double> frameCosts, frameCpu;
    const auto start = Clock::now();
    auto next = start;
    for (bool first = true; first || loader.downloading(); first = false) {
      const auto before = Clock::now();
      const double cpuBefore = threadCpuSeconds();
      engine.runFrame(kFrameSeconds);
      frameCosts.push_back(std::chrono::duration<double>(Clock::now() - before).count());
      frameCpu.push_back(threadCpuSeconds() - cpuBefore);
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
      std::this_thread::sleep_until(next);
    }
    // Up to the end of the frame in which the last event was checked.
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double sum = 0;
    for (double cost : frameCosts) sum += cost;
    meanPercent = 100 * sum / static_cast<double>(frameCosts.size()) / kFrameSeconds;
    worstPercent = 100 * *std::max_element(frameCosts.begin(), frameCosts.end()) / kFrameSeconds;
    double cpuSum = 0;
    for (double cost : frameCpu) cpuSum += cost;
    cpuMeanPercent = 100 * cpuSum / static_cast<double>(frameCpu.size()) / kFrameSeconds;
    cpuWorstPercent = 100 * *std::max_element(frameCpu.begin(), frameCpu.end()) / kFrameSeconds;
    events = run.tournaments.size();
    state.SetIterationTime(seconds);
  }
  fs::remove_all(folder);
  state.counters["events"] = static_cast<double>(events);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["MB_per_s"] = static_cast<double>(bytes) / 1e6 / seconds;
  state.counters["frame_mean_pct"] = meanPercent;
  state.counters["frame_worst_pct"] = worstPercent;
  // The main thread's own processor time: what the frames cost whatever else the machine runs.
  state.counters["frame_cpu_mean_pct"] = cpuMeanPercent;
  state.counters["frame_cpu_worst_pct"] = cpuWorstPercent;
  if (events != kEvents) state.SkipWithError("not every event was fetched and checked");
}
BENCHMARK(TournamentFeed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// What one event's check costs a worker: its large enemy set parsed and checked.
void EnemySetCheck(benchmark::State& state) {
  const std::string text = largeEnemySet();
  for (auto _ : state) {
    auto set = session::parseEnemySet(text);
    benchmark::DoNotOptimize(session::checkEnemySet(set.value()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(EnemySetCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
