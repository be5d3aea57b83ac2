// Turns the newest captured output into a magnitude spectrum. Main thread only. Keeps one
// FFT, window and scratch per size it was asked for, so asking every frame allocates nothing.
#pragma once

#include <complex>
#include <cstddef>
#include <map>
#include <span>
#include <vector>

#include "platform/audio/Fft.h"
#include "platform/audio/FftWindow.h"

namespace dojo::platform {

class AudioCapture;

class LiveSpectrum {
 public:
  static constexpr std::size_t minValues = 64;
  static constexpr std::size_t maxValues = 8192;

  // Fills out.size() values (a power of two, 64 … 8192) from the newest 2 × out.size() frames
  // of the channel (0 or 1). Value k covers k × (sample rate / 2) / out.size() Hz and is
  // scaled so a sine of amplitude A centred on a bin reads A. Bad arguments: a warning (once),
  // zeros, false.
  bool compute(const AudioCapture& capture, int channel, FftWindow window, std::span<float> out);

 private:
  struct Plan {
    explicit Plan(std::size_t fftSize)
        : fft(fftSize), samples(fftSize), coefficients(fftSize), bins(fftSize) {}
    Fft fft;
    std::vector<float> samples;
    std::vector<float> coefficients;
    std::vector<std::complex<float>> bins;
    FftWindow window = FftWindow::Rectangular;
    bool windowReady = false;
    float windowSum = 0;
  };

  std::map<std::size_t, Plan> plans;
  bool warned = false;
};

}  // namespace dojo::platform
