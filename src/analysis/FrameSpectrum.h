// The magnitude spectrum of one analysis frame: the 2,048 sample frames before the frame's first
// sample (the first 2,048 for frames 0 and 1), mixed to mono, transformed and reduced to
// magnitudes. The buffers are allocated once, at construction; a window that lies wholly inside
// the track is mixed straight from it. Each has its own transform, so spectra of different frames
// can be computed on several threads at once, one FrameSpectrum each.
#pragma once

#include <span>
#include <vector>

#include "analysis/Fft.h"

namespace dojo::analysis {

class FrameSpectrum {
 public:
  static constexpr int kFrameSize = 1470;      // samples per analysis frame
  static constexpr int kFftWindowSize = 2048;  // samples per spectrum window

  // premixed: the samples are one channel already mixed as ToMono mixes (an analysis-only clip).
  explicit FrameSpectrum(int channels, bool premixed = false);

  // Window start of `frame`, in sample frames.
  static long long WindowStart(int frame);
  // The magnitudes (layout of SignalUtil::Magnitudes) of `frame` of the interleaved samples;
  // what lies past the end of the samples counts as silence. Valid until the next call.
  std::span<const float> Compute(std::span<const float> samples, int frame);
  // The magnitudes of one window of kFftWindowSize mono samples, however it was gathered (a
  // shorter one is followed by silence).
  std::span<const float> ComputeWindow(std::span<const float> mono);

  int channels() const { return channels_; }

 private:
  std::span<const float> transform();  // of monoBuffer_

  int channels_;
  bool premixed_;
  std::vector<float> sampleBuffer_, monoBuffer_, magnitudeBuffer_;
  Fft fft_;
};

}  // namespace dojo::analysis
