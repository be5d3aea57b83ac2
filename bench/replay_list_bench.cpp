// The level select's replay listing over a folder of whole-level replays (every file read
// whole and checked, as the screen does once on opening): wall time per listing (target: the
// screen interactive within 0.5 s) and the peak memory it adds (target: at most 150 MB above
// an empty folder). The folder holds `files` copies (hard links) of one replay: pass
// --replay=FILE (a level's perfect run, ~0.8 MB) and optionally --files=N (default 1000).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "content/ReplayStore.h"

namespace {

namespace fs = std::filesystem;

std::string replayFile;
int fileCount = 1000;

long peakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

void ReplayListing(benchmark::State& state) {
  const fs::path data = fs::temp_directory_path() / ("replay-list-bench-" + std::to_string(getpid()));
  fs::create_directories(data / "replays");
  for (int i = 0; i < fileCount; ++i)
    fs::create_hard_link(replayFile, data / "replays" / ("replay_" + std::to_string(i) + ".xml"));
  const long before = peakKilobytes();
  std::size_t listed = 0;
  for (auto _ : state) {
    const dojo::content::ReplayListing listing = dojo::content::ReplayStore(data).loadAllReplays();
    listed = listing.replays.size();
    benchmark::DoNotOptimize(listing);
  }
  state.counters["files"] = static_cast<double>(listed);
  state.counters["peakAddedMB"] = static_cast<double>(peakKilobytes() - before) / 1024.0;
  fs::remove_all(data);
}
BENCHMARK(ReplayListing)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--replay=", 9) == 0) replayFile = argv[i] + 9;
    if (std::strncmp(argv[i], "--files=", 8) == 0) fileCount = std::stoi(argv[i] + 8);
  }
  if (replayFile.empty() || !fs::is_regular_file(replayFile)) {
    std::cerr << "replay_list_bench: give --replay=FILE, a saved replay\n";
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
