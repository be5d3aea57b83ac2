// Stereo two-pole low-pass (a Butterworth biquad) for the music group. Its cutoff glides to
// the target over about 10 ms, so a sweep sounds smooth. Audio thread only.
#pragma once

#include <cstddef>

namespace dojo::platform {

class LowPassFilter {
 public:
  LowPassFilter(int sampleRate, float cutoffHertz);

  // Cutoffs are kept between 10 Hz and 0.45 × the sample rate.
  void setTarget(float cutoffHertz);
  void process(float* left, float* right, std::size_t frames);
  float cutoff() const;

 private:
  void updateCoefficients();

  double rate;
  double logCutoff;
  double logTarget;
  double glide;  // fraction of the remaining distance covered per step
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float z1[2] = {0, 0};
  float z2[2] = {0, 0};
};

}  // namespace dojo::platform
