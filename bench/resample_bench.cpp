// What resampling at decode costs `analyze`: the same 4-minute synthesized song written as a
// 16-bit stereo WAV at 44.1 kHz (decoded as it is) and at 48 kHz (resampled to 44.1 kHz on the
// way in), each analysed the way `downbeat analyze --no-cache` does it, decoding included.
// Target: the 48 kHz file takes at most 15 % longer (wall time; the CPU column is the whole
// process, all cores). Decode/1 against Decode/0 is the resampling alone.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>

#include "app/AnalyzeCommand.h"
#include "platform/decoding/ResamplingReader.h"
#include "platform/decoding/SoundFileReader.h"
#include "platform/decoding/SoundFileWriter.h"
#include "platform/helpers/Log.h"
#include "synth/SongSynthesizer.h"

namespace {

// Four minutes: 120 bars of 4/4 at 120 BPM.
std::filesystem::path songFile(int rate) {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "resample-bench-XXXXXX").string();
    return std::filesystem::path(mkdtemp(pattern.data()));
  }();
  const auto file = folder / ("song" + std::to_string(rate) + ".wav");
  if (!std::filesystem::exists(file)) {
    dojo::synth::SongRecipe recipe;
    recipe.name = "bench";
    recipe.bpm = 120;
    recipe.bars = 120;
    recipe.seed = 977;
    recipe.sampleRate = rate;
    dojo::platform::writeSoundFile(file, dojo::synth::renderSong(recipe),
                                   dojo::platform::SoundFileType::Wav16);
  }
  return file;
}

struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};

void Analyze(benchmark::State& state) {
  dojo::platform::log::setEcho(false);
  const auto file = songFile(static_cast<int>(state.range(0)));
  NullBuffer none;
  std::ostream out(&none);
  dojo::app::AnalyzeRequest request;
  request.file = file.string();
  request.json = true;
  request.noCache = true;
  request.dataDir = file.parent_path().string();
  for (auto _ : state) {
    if (dojo::app::runAnalyze(request, out, out) != 0) state.SkipWithError("analyze failed");
  }
  state.counters["song_s"] = 240;
}
BENCHMARK(Analyze)
    ->Arg(44100)
    ->Arg(48000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(5);

// Decoding the 48 kHz file to 44.1 kHz floats, and decoding it as it is: the difference is the
// resampler's share.
void Decode(benchmark::State& state) {
  const auto file = songFile(48000);
  const bool resample = state.range(0) != 0;
  std::vector<float> samples;
  for (auto _ : state) {
    std::unique_ptr<dojo::platform::AudioReader> reader = dojo::platform::SoundFileReader::open(file);
    if (resample) reader = dojo::platform::ResamplingReader::wrap(std::move(reader), 44100);
    samples.resize(static_cast<std::size_t>(reader->lengthBytes() / 4));
    benchmark::DoNotOptimize(reader->read(samples));
  }
  state.SetLabel(resample ? "48 kHz to 44.1 kHz" : "48 kHz as it is");
}
BENCHMARK(Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
