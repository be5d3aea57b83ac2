// Mixing cost of one device callback: 32 playing sources with pitch (resampled 44.1 kHz clips
// on a 48 kHz device), half of them through the music low-pass, into a 512-frame buffer.
// Reports the time per callback as a fraction of the buffer's duration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"

namespace {

using namespace dojo::platform;

constexpr int deviceRate = 48000;
constexpr int clipRate = 44100;
constexpr int bufferFrames = 512;
constexpr int sourceCount = 32;

std::shared_ptr<const AudioClip> toneClip(double hertz) {
  auto clip = std::make_shared<AudioClip>("tone", clipRate * 4, 2, clipRate);
  for (std::int64_t i = 0; i < clip->frames; ++i) {
    const auto v = float(0.05 * std::sin(2.0 * std::numbers::pi * hertz * double(i) / clipRate));
    clip->samples[std::size_t(2 * i)] = v;
    clip->samples[std::size_t(2 * i + 1)] = -v;
  }
  return clip;
}

void MixThirtyTwoSources(benchmark::State& state) {
  Mixer mixer(deviceRate);
  mixer.setLowPassCutoff(3000.0f);
  std::vector<std::unique_ptr<AudioSource>> sources;
  for (int i = 0; i < sourceCount; ++i) {
    auto source = std::make_unique<AudioSource>(mixer);
    source->setClip(toneClip(110.0 * (i + 1)));
    source->setLoop(true);
    source->setPitch(0.8f + 0.4f * float(i) / sourceCount);
    source->setVolume(0.5f);
    source->setOutputGroup(i % 2 ? MixerGroup::Music : MixerGroup::Effects);
    source->play();
    sources.push_back(std::move(source));
  }
  std::vector<float> buffer(2 * bufferFrames);
  mixer.render(buffer);  // applies the queued changes
  float sweep = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // A sweeping cutoff keeps the filter recomputing its coefficients, as during a hint sweep.
    sweep = sweep > 16000.0f ? 0.0f : sweep + 500.0f;
    mixer.setLowPassCutoff(3000.0f + sweep);
    mixer.render(buffer);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  // Elapsed time over (callbacks × buffer duration), in percent.
  const double bufferSeconds = double(bufferFrames) / deviceRate;
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["buffer_percent"] = 100.0 * elapsed / (double(state.iterations()) * bufferSeconds);
}
BENCHMARK(MixThirtyTwoSources)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
