// The 2,048-point real FFT of the analysis next to FFTW's r2c (FFTW_ESTIMATE) on the same input.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstring>
#include <random>
#include <vector>

#include "analysis/Fft.h"
#include "analysis/SignalUtil.h"

namespace {

constexpr int kSize = 2048;

std::vector<float> randomSamples() {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::vector<float> samples(kSize);
  for (float& s : samples) s = value(random);
  return samples;
}

// Refills the in-place buffer. A plain vector loop: the library's memmove of this size runs
// several times slower than the transform on some machines and would drown the figure.
void refill(const std::vector<float>& from, std::vector<float>& to) {
  for (std::size_t i = 0; i < from.size(); i += 4) {
    float block[4];
    std::memcpy(block, from.data() + i, sizeof block);
    std::memcpy(to.data() + i, block, sizeof block);
  }
}

// Each iteration transforms a fresh copy of the same window (the copy is counted), as the
// analysis does per frame. FFTW's out-of-place r2c keeps its input, so it needs no copy.
void BM_RealFft(benchmark::State& state) {
  const std::vector<float> input = randomSamples();
  std::vector<float> data(kSize);
  dojo::analysis::Fft& fft = dojo::analysis::SignalUtil::fft();
  for (auto _ : state) {
    refill(input, data);
    fft.RealFft(data, true);
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RealFft);

void BM_FftwR2c(benchmark::State& state) {
  const std::vector<float> input = randomSamples();
  float* in = fftwf_alloc_real(kSize);
  fftwf_complex* out = fftwf_alloc_complex(kSize / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(kSize, in, out, FFTW_ESTIMATE);
  std::copy(input.begin(), input.end(), in);
  for (auto _ : state) {
    fftwf_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}
BENCHMARK(BM_FftwR2c);

// The whole per-frame spectrum step: transform plus magnitudes.
void BM_RealFftAndMagnitudes(benchmark::State& state) {
  const std::vector<float> input = randomSamples();
  std::vector<float> data(kSize), magnitudes(kSize / 2);
  for (auto _ : state) {
    refill(input, data);
    dojo::analysis::SignalUtil::RealFftForward(data);
    dojo::analysis::SignalUtil::Magnitudes(data, magnitudes);
    benchmark::DoNotOptimize(magnitudes.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RealFftAndMagnitudes);

}  // namespace

BENCHMARK_MAIN();
