/*
 * Mixes interleaved samples to mono, turns spectra into magnitudes, and sums, smooths or stretches
 * float signals. The overloads that return a vector size one of three shared scratch buffers and
 * run the span version on it, so a result lasts only until the next call of that same overload.
 * The span versions that fill a separate output check lengths before writing anything.
 */
#include "analysis/SignalUtil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "analysis/Fft.h"

namespace dojo::analysis {
namespace {

constexpr int kAnalysisComplexPoints = 1024;

struct Shared {
  Fft fft;
  std::vector<float> magnitudeScratch, upsampleScratch, monoScratch;
  // Complete tables before any second thread can see the instance.
  Shared() { fft.Initialize(kAnalysisComplexPoints); }
};

Shared& shared() {
  static Shared instance;
  return instance;
}

// A scratch that already has the length keeps its old contents; any other length zeroes the whole
// buffer.
std::vector<float>& sized(std::vector<float>& scratch, std::size_t length) {
  if (scratch.size() != length) scratch.assign(length, 0.0f);
  return scratch;
}

}  // namespace

Fft& SignalUtil::fft() { return shared().fft; }

void SignalUtil::RealFftForward(std::span<float> samples) { fft().RealFft(samples, true); }

void SignalUtil::Magnitudes(std::span<const float> spectrum, std::span<float> spectrumMagnitude) {
  if (spectrumMagnitude.size() != spectrum.size() / 2) {
    throw std::invalid_argument("SpectrumMagnitude length has to be half of spectrum length.");
  }
  const std::size_t length = spectrumMagnitude.size();
  if (length == 0) return;
  // Two floats hold just the two real end bins, and the single slot keeps the second; the general
  // path would index length - 2, below zero.
  if (length == 1) {
    spectrumMagnitude[0] = spectrum[1];
    return;
  }
  // Pair 0 packs two real values, not one complex bin, so reading starts at pair 1. With 8 floats,
  // slots 0 and 1 get pairs 1 and 2, slot 2 gets spectrum[0] and slot 3 spectrum[1].
  for (std::size_t i = 0; i + 2 < length; ++i) {
    const float re = spectrum[2 * i + 2], im = spectrum[2 * i + 3];
    spectrumMagnitude[i] = std::sqrt(re * re + im * im);
  }
  spectrumMagnitude[length - 2] = spectrum[0];
  spectrumMagnitude[length - 1] = spectrum[1];
}

const std::vector<float>& SignalUtil::Magnitudes(std::span<const float> spectrum) {
  std::vector<float>& out = sized(shared().magnitudeScratch, spectrum.size() / 2);
  Magnitudes(spectrum, out);
  return out;
}

void SignalUtil::ToMono(std::span<const float> samples, std::span<float> mono, int channels) {
  const auto sampleCount = static_cast<long long>(samples.size());
  const auto monoCount = static_cast<long long>(mono.size());
  // Has to come before the division and remainder below, which would divide by zero.
  if (monoCount == 0) {
    if (sampleCount == 0) return;
    throw std::invalid_argument("Sample length is not a multiple of mono length.");
  }
  if (channels == 0) channels = static_cast<int>(sampleCount / monoCount);
  if (sampleCount % monoCount != 0) {
    throw std::invalid_argument("Sample length is not a multiple of mono length.");
  }
  if (sampleCount != channels * monoCount) {
    throw std::invalid_argument("Mono length does not match samples length for " + std::to_string(channels) +
                                " channels");
  }
  const float divisor = static_cast<float>(channels);
  if (channels == 2) {
    // Stereo, the common case, written out so that the loop vectorises; the same sums as below.
    const float* in = samples.data();
    float* out = mono.data();
    // Starting from 0.0f matches the general loop even for negative zeros; 0.5 and 0.25 give 0.75
    // / 2 * 1.4 = 0.525.
    for (long long i = 0; i < monoCount; ++i) out[i] = ((0.0f + in[2 * i]) + in[2 * i + 1]) / divisor * 1.4f;
    return;
  }
  for (long long i = 0; i < monoCount; ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += samples[i * channels + c];
    mono[i] = sum / divisor * 1.4f;
  }
}

const std::vector<float>& SignalUtil::ToMono(std::span<const float> samples, int channels) {
  if (channels <= 0) {
    throw std::invalid_argument("Mono length does not match samples length for " + std::to_string(channels) +
                                " channels");
  }
  // The division rounds down, and the span overload then rejects the leftover: 5 stereo samples
  // ask for 2 slots, and 5 % 2 is not 0.
  std::vector<float>& out = sized(shared().monoScratch, samples.size() / channels);
  ToMono(samples, out, channels);
  return out;
}

float SignalUtil::Sum(std::span<const float> input, int start, int end) {
  start = std::max(start, 0);
  end = std::min(end, static_cast<int>(input.size()));
  float sum = 0;
  for (int i = start; i < end; ++i) sum += input[i];
  return sum;
}

void SignalUtil::Smooth(std::span<float> signal, int windowSize) {
  if (windowSize <= 0) return;
  const int length = static_cast<int>(signal.size());
  const int half = windowSize / 2;
  const float divisor = static_cast<float>(windowSize);
  for (int i = 0; i < length; ++i) {
    // With windowSize 4, index 10 sums entries 8 to 11, of which 8 and 9 are already smoothed.
    // Index 0 sums just entry 1 yet still divides by 4, so clipped entries count as zero.
    const int from = std::max(i - half, 1);
    const int to = std::min(i - half + 2 * half, length);  // exclusive
    float sum = 0;
    for (int j = from; j < to; ++j) sum += signal[j];
    signal[i] = sum / divisor;
  }
}

void SignalUtil::Upsample(std::span<const float> signal, std::span<float> upsampledSignal, int multiplier) {
  if (static_cast<long long>(upsampledSignal.size()) !=
      static_cast<long long>(multiplier) * static_cast<long long>(signal.size())) {
    throw std::invalid_argument("UpsampledSignal does not match signal length and multiplier");
  }
  const float steps = static_cast<float>(multiplier);
  for (std::size_t i = 0; i + 1 < signal.size(); ++i) {
    const float from = signal[i], step = signal[i + 1] - signal[i];
    for (int j = 0; j < multiplier; ++j) {
      const float t = std::clamp(static_cast<float>(j) / steps, 0.0f, 1.0f);
      // From 1 to 3 with multiplier 4 this writes 1, 1.5, 2 and 2.5; the 3 is left to the next
      // group.
      upsampledSignal[i * multiplier + j] = from + t * step;
    }
  }
}

const std::vector<float>& SignalUtil::Upsample(std::span<const float> signal, int multiplier) {
  // Checked before the multiplication by size(), where a negative multiplier would convert to a
  // huge unsigned length.
  if (multiplier < 0) {
    throw std::invalid_argument("UpsampledSignal does not match signal length and multiplier");
  }
  std::vector<float>& out = sized(shared().upsampleScratch, signal.size() * multiplier);
  Upsample(signal, out, multiplier);
  return out;
}

}  // namespace dojo::analysis
