// CPU time of the music bars per frame: the spectrum of a playing source (two channels, 2,048
// values each) and the bars' update, and the bars' drawing into a frame's list, for 100 bars in
// each layout.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "frontend/SpectrumBars.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/drawing/DrawList.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace {

using namespace dojo;

constexpr double frame = 1.0 / 60;

// Ten seconds of a chord over a pulsing bass, so the bars move and the bass level changes.
std::shared_ptr<const platform::AudioClip> musicClip(int rate) {
  const int frames = rate * 10;
  auto clip = std::make_shared<platform::AudioClip>("music", frames, 2, rate);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double beat = std::exp(-8 * std::fmod(t, 0.5));
    const double v = 0.3 * beat * std::sin(2 * std::numbers::pi * 55 * t) +
                     0.05 * std::sin(2 * std::numbers::pi * 440 * t) +
                     0.03 * std::sin(2 * std::numbers::pi * 1320 * t);
    clip->samples[static_cast<std::size_t>(i) * 2] = static_cast<float>(v);
    clip->samples[static_cast<std::size_t>(i) * 2 + 1] = static_cast<float>(v);
  }
  return clip;
}

void BarsFromAPlayingSource(benchmark::State& state) {
  platform::HeadlessAudioDevice device(48000, platform::HeadlessAudioDevice::Output::Skipped);
  platform::AudioSource source(device.mixer());
  source.setClip(musicClip(48000));
  source.setLoop(true);
  source.play();
  platform::Engine engine;
  frontend::SpectrumBarsSettings settings;
  settings.layout = static_cast<frontend::BarLayout>(state.range(0));
  engine.scenes().activeScene().createObject("Bars").addComponent<frontend::SpectrumBars>(
      settings, &device.mixer(), &source, 1280, 720);
  for (auto _ : state) {
    engine.runFrame(frame);
    device.advance(frame);
  }
}
BENCHMARK(BarsFromAPlayingSource)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BarsDrawn(benchmark::State& state) {
  platform::Engine engine;
  frontend::SpectrumBarsSettings settings;
  settings.layout = static_cast<frontend::BarLayout>(state.range(0));
  auto& bars = engine.scenes().activeScene().createObject("Bars").addComponent<frontend::SpectrumBars>(
      settings, nullptr, nullptr, 1280, 720);
  std::vector<float> loud(2048, 0.05f);
  for (int i = 0; i < 30; ++i) bars.advance(static_cast<float>(frame), loud, loud);
  platform::DrawList list;
  for (auto _ : state) {
    list.clear();
    bars.drawBars(list);
    benchmark::DoNotOptimize(list.commands.data());
  }
}
BENCHMARK(BarsDrawn)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
