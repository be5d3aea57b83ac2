/*
 * Places 2,048 sample frames of a track in monoBuffer_, runs the real transform on it in place and
 * reduces the result to 1,024 magnitudes. Compute and ComputeWindow both end in transform(), which
 * overwrites its input, so monoBuffer_ has to be filled afresh before each call.
 */
#include "analysis/FrameSpectrum.h"

#include <algorithm>

#include "analysis/SignalUtil.h"

namespace dojo::analysis {

// sampleBuffer_ is sized from channels_, so channels_ must stay declared ahead of it. The tables
// cover 1,024 points because two real samples pack into one complex value.
FrameSpectrum::FrameSpectrum(int channels, bool premixed)
    : channels_(premixed ? 1 : std::max(channels, 1)),
      premixed_(premixed),
      sampleBuffer_(static_cast<std::size_t>(channels_) * kFftWindowSize),
      monoBuffer_(kFftWindowSize),
      magnitudeBuffer_(kFftWindowSize / 2) {
  fft_.Initialize(kFftWindowSize / 2);
}

long long FrameSpectrum::WindowStart(int frame) {
  // Frame 1 would start at 1470 - 2048 = -578 and is held at 0; frame 2 starts at 892.
  return std::max(static_cast<long long>(frame) * kFrameSize - kFftWindowSize, 0LL);
}

std::span<const float> FrameSpectrum::Compute(std::span<const float> samples, int frame) {
  const long long first = WindowStart(frame) * channels_;
  const long long windowLength = static_cast<long long>(sampleBuffer_.size());
  std::span<const float> window;
  if (first + windowLength <= static_cast<long long>(samples.size())) {
    // The usual case: mix straight from the track.
    window = samples.subspan(first, windowLength);
  } else {
    // A window that begins past the end leaves nothing available; the copy then starts from
    // begin() so that no iterator beyond the samples is formed.
    const long long available = std::clamp(static_cast<long long>(samples.size()) - first, 0LL, windowLength);
    std::copy_n(samples.begin() + (available > 0 ? first : 0), available, sampleBuffer_.begin());
    std::fill(sampleBuffer_.begin() + available, sampleBuffer_.end(), 0.0f);
    window = sampleBuffer_;
  }
  if (premixed_) return ComputeWindow(window);
  SignalUtil::ToMono(window, monoBuffer_, channels_);
  return transform();
}

std::span<const float> FrameSpectrum::ComputeWindow(std::span<const float> mono) {
  // A shorter window ends in silence: the buffer holds the last transform's output otherwise.
  const std::size_t given = std::min(mono.size(), monoBuffer_.size());
  std::copy_n(mono.begin(), given, monoBuffer_.begin());
  std::fill(monoBuffer_.begin() + static_cast<std::ptrdiff_t>(given), monoBuffer_.end(), 0.0f);
  return transform();
}

std::span<const float> FrameSpectrum::transform() {
  fft_.RealFft(monoBuffer_, true);
  SignalUtil::Magnitudes(monoBuffer_, magnitudeBuffer_);
  return magnitudeBuffer_;
}

}  // namespace dojo::analysis
