// The analysis after decoding, per analysis frame, on a synthetic 3-minute stereo track at
// 44.1 kHz: spectra, the four band onset analyses, beat tracking and the segmenter, as the
// analyzer's whole-track pass runs them. "x_realtime" is seconds of music analysed per second.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "analysis/BeatTracker.h"
#include "analysis/FrameSpectrum.h"
#include "analysis/OnsetAnalysis.h"
#include "analysis/OnsetType.h"
#include "analysis/Segmenter.h"

namespace {

using namespace dojo::analysis;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr double kSeconds = 180;
// The cast drops the last partial frame, so every frame index below kFrames lies wholly inside the
// track.
constexpr int kFrames = static_cast<int>(kSeconds * kRate / FrameSpectrum::kFrameSize);

// Kick-like clicks at 128 BPM over a swelling chord and quiet noise.
const std::vector<float>& track() {
  // Built once, on the first call, and shared by the benchmarks. They call track() before their
  // timed loops, so the synthesis is never measured.
  static const std::vector<float> samples = [] {
    const long long length = static_cast<long long>(kSeconds * kRate);
    std::vector<float> out(length * kChannels);
    // The fixed seed makes runs with the same standard library analyse the same noise.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    const double beat = 60.0 / 128.0;
    for (long long i = 0; i < length; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double sinceBeat = std::fmod(t, beat);
      // The click restarts at each beat, every 60 / 128 = 0.46875 s. Its envelope has fallen to
      // e^-6, about 0.0025, after 0.1 s, so one click is gone long before the next.
      const double click = std::exp(-sinceBeat * 60.0) * std::sin(2 * M_PI * 90.0 * sinceBeat);
      const double swell = 0.2 * (0.5 + 0.5 * std::sin(2 * M_PI * t / 40.0));
      const double chord = swell * (std::sin(2 * M_PI * 220.0 * t) + std::sin(2 * M_PI * 277.0 * t));
      const float value = static_cast<float>(0.6 * click + chord);
      // Samples are interleaved, left then right. The two channels share the signal and differ
      // only in their noise.
      out[2 * i] = value + noise(random);
      out[2 * i + 1] = value + noise(random);
    }
    return out;
  }();
  return samples;
}

struct Pass {
  // Indexed by the OnsetType value, so the four types must map to 0 to 3.
  std::array<std::unique_ptr<OnsetAnalysis>, 4> bands;
  BeatTracker tracker;
  std::unique_ptr<Segmenter> segmenter;
  FrameSpectrum spectrum{kChannels};

  Pass() {
    for (OnsetType type : {OnsetType::Low, OnsetType::Mid, OnsetType::High, OnsetType::All}) {
      const OnsetBand band = onsetBand(type);
      bands[static_cast<int>(type)] =
          std::make_unique<OnsetAnalysis>(band.start, band.end, std::string(band.name));
    }
    // all() dereferences its slot in bands, so the segmenter can only be made after the loop above
    // has filled it.
    segmenter = std::make_unique<Segmenter>(all().analysis());
  }
  OnsetAnalysis& all() { return *bands[static_cast<int>(OnsetType::All)]; }

  // Starts by initialising the bands, the tracker and the segmenter again, which lets one Pass be
  // run repeatedly. Within a frame the order matters: the bands analyse the spectrum first,
  // because the tracker then reads the All band's flux.
  void Run(const std::vector<float>& samples) {
    for (auto& band : bands) band->Init(kFrames);
    tracker.Init(static_cast<float>(FrameSpectrum::kFrameSize) / kRate);
    segmenter->Init();
    for (int f = 0; f < kFrames; ++f) {
      const std::span<const float> magnitudes = spectrum.Compute(samples, f);
      for (auto& band : bands) band->Analyze(magnitudes, f);
      // The tracker runs ten frames behind the bands: at f = 10 it gets flux[0], and the last
      // value it gets is flux[kFrames - 11].
      if (f >= 10) tracker.FeedFlux(all().analysis().flux[f - 10]);
      // The segmenter trails by 350 frames, so its first 350 calls carry negative indices.
      segmenter->Step(f - 350);
    }
    tracker.FillStart();
    tracker.FillEnd();
  }
};

void reportRates(benchmark::State& state, int frames) {
  const double iterations = static_cast<double>(state.iterations());
  state.counters["frames_per_s"] = benchmark::Counter(frames * iterations, benchmark::Counter::kIsRate);
  // frames * iterations is already a double, so dividing by kRate keeps the fraction of a second.
  state.counters["x_realtime"] = benchmark::Counter(frames * iterations * FrameSpectrum::kFrameSize / kRate,
                                                    benchmark::Counter::kIsRate);
}

void BM_WholeTrackPass(benchmark::State& state) {
  const std::vector<float>& samples = track();
  auto pass = std::make_unique<Pass>();
  for (auto _ : state) {
    pass->Run(samples);
    benchmark::DoNotOptimize(pass->tracker.beatIndicesView().size());
  }
  state.counters["beats"] = static_cast<double>(pass->tracker.beatIndicesView().size());
  // Read halfway through the track, from the last pass; it can be compared with the 128 BPM of the
  // clicks.
  state.counters["bpm"] = pass->tracker.GetBeat(kFrames / 2).bpm;
  reportRates(state, kFrames);
}
BENCHMARK(BM_WholeTrackPass)->Unit(benchmark::kMillisecond);

// The parts of one pass on their own: spectra only, and the beat tracker fed a stored flux.
void BM_SpectraOnly(benchmark::State& state) {
  const std::vector<float>& samples = track();
  FrameSpectrum spectrum(kChannels);
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) benchmark::DoNotOptimize(spectrum.Compute(samples, f).data());
  }
  reportRates(state, kFrames);
}
BENCHMARK(BM_SpectraOnly)->Unit(benchmark::kMillisecond);

void BM_BeatTrackerOnly(benchmark::State& state) {
  auto pass = std::make_unique<Pass>();
  pass->Run(track());
  // A full pass outside the timed loop supplies the flux. It is copied so that the loop reads a
  // plain vector, and the same tracker is then initialised anew in each iteration. FillStart and
  // FillEnd are not part of this figure.
  const std::vector<float> flux(pass->all().analysis().flux.begin(), pass->all().analysis().flux.end());
  BeatTracker& tracker = pass->tracker;
  for (auto _ : state) {
    tracker.Init(static_cast<float>(FrameSpectrum::kFrameSize) / kRate);
    for (float value : flux) tracker.FeedFlux(value);
    benchmark::DoNotOptimize(tracker.period());
  }
  reportRates(state, kFrames);
}
BENCHMARK(BM_BeatTrackerOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
