// Signal helpers of the analysis: mono mix, real FFT, magnitudes, box smoothing, upsampling.
// The FFT instance and the scratch arrays are shared and unlocked: one analyzer calls these from
// its worker thread and later from the main thread, never from both at once. The overloads that
// write into the caller's arrays allocate nothing; the scratch overloads are not thread-safe.
#pragma once

#include <span>
#include <vector>

namespace dojo::analysis {

class Fft;

class SignalUtil {
 public:
  // The shared instance; its tables for 1,024 complex points exist from first use.
  static Fft& fft();

  // Forward real FFT in place (layout in Fft::RealFft).
  static void RealFftForward(std::span<float> samples);

  // spectrumMagnitude[i] = |X[i + 1]| for i < L - 2; [L - 2] = X[0] and [L - 1] = X[N/2], both
  // signed. Throws std::invalid_argument unless spectrumMagnitude has half the spectrum's length.
  static void Magnitudes(std::span<const float> spectrum, std::span<float> spectrumMagnitude);
  static const std::vector<float>& Magnitudes(std::span<const float> spectrum);

  // Mean of each frame's interleaved channels, times 1.4. channels 0 derives it from the lengths.
  static void ToMono(std::span<const float> samples, std::span<float> mono, int channels);
  static const std::vector<float>& ToMono(std::span<const float> samples, int channels);

  // input[start] + ... + input[end - 1]; 0 when start >= end.
  static float Sum(std::span<const float> input, int start, int end);

  // In-place box filter over windowSize / 2 values on either side, divided by windowSize. Front
  // to back, so it reads already smoothed values on the left; index 0 never contributes.
  static void Smooth(std::span<float> signal, int windowSize);

  // Linear interpolation between neighbours; the last `multiplier` entries are left untouched.
  static void Upsample(std::span<const float> signal, std::span<float> upsampledSignal, int multiplier);
  static const std::vector<float>& Upsample(std::span<const float> signal, int multiplier);
};

}  // namespace dojo::analysis
