// `autoplay --tutorial` with the perfect bot, as the command runs it: the tutorial's song
// rendered and analysed, then played through to the main menu at fixed 1/60 s frames.
// Reports simulated seconds per wall second, of the whole run and of its frames alone
// (target: at least 400 for the whole run).
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/GameHost.h"
#include "app/TutorialAutoplay.h"
#include "platform/helpers/Log.h"

namespace {

using namespace dojo;

void BM_TutorialAutoplay(benchmark::State& state) {
  platform::log::setEcho(false);
  double simulated = 0, wall = 0, frameWall = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    const app::TutorialAutoplayOutcome outcome =
        app::runTutorialAutoplay({.bot = app::BotKind::Perfect, .seed = 1});
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (!outcome.results || !outcome.results->completed) {
      state.SkipWithError("the tutorial was not completed");
      return;
    }
    simulated += static_cast<double>(outcome.results->frames) * app::GameHost::headlessFrameSeconds;
    frameWall += outcome.results->frameSeconds;
  }
  state.counters["realtime_x"] = simulated / wall;
  state.counters["frames_realtime_x"] = simulated / frameWall;
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TutorialAutoplay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
