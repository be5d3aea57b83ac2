// Rendering a catalogue song: the level start waits for it. Reports the time for the longest
// catalogue song (158 bpm, 104 bars ≈ 158 s of stereo at 44.1 kHz) and its speed in song
// seconds per wall second.
#include <benchmark/benchmark.h>

#include "synth/SongSynthesizer.h"

namespace {

void RenderLongestCatalogSong(benchmark::State& state) {
  dojo::synth::SongRecipe recipe;
  recipe.name = "bench";
  recipe.bpm = 158;
  recipe.bars = 104;
  recipe.seed = 16806;
  recipe.rootNote = 47;
  double songSeconds = 0;
  for (auto _ : state) {
    const auto clip = dojo::synth::renderSong(recipe);
    songSeconds = double(clip.frames) / clip.sampleRate;
    benchmark::DoNotOptimize(clip.samples.data());
  }
  state.counters["song_s"] = songSeconds;
  state.counters["x_real_time"] =
      benchmark::Counter(songSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RenderLongestCatalogSong)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
