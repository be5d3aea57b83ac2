/*
 * Filters both channels in place with one set of biquad coefficients, while the cutoff moves
 * towards its target in the logarithmic domain, so equal steps are equal frequency ratios.
 * setTarget() sets the goal, and process() moves towards it and recomputes the coefficients.
 */
#include "platform/audio/LowPassFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dojo::platform {

namespace {
constexpr std::size_t stepFrames = 32;  // coefficients are recomputed this often while gliding
constexpr double glideSeconds = 0.01;
constexpr double quality = 0.7071067811865476;  // Butterworth

// State decaying after the sound stops would end in denormal floats, which many CPUs process
// slowly.
void flushDenormal(float& z) {
  if (std::abs(z) < 1e-20f) z = 0.0f;
}
}  // namespace

// Starts at the target instead of gliding there. At 48000 Hz a 32-frame step covers 1 −
// e^(−32/480), about 6.5% of the remaining distance.
LowPassFilter::LowPassFilter(int sampleRate, float cutoffHertz)
    : rate(std::max(1, sampleRate)),
      logCutoff(0),
      logTarget(0),
      glide(1.0 - std::exp(-double(stepFrames) / (glideSeconds * rate))) {
  setTarget(cutoffHertz);
  logCutoff = logTarget;
  updateCoefficients();
}

void LowPassFilter::setTarget(float cutoffHertz) {
  // Infinities and non-numbers select the highest cutoff, 21600 Hz at a rate of 48000.
  const double hz = std::isfinite(cutoffHertz) ? double(cutoffHertz) : 0.45 * rate;
  logTarget = std::log(std::clamp(hz, 10.0, 0.45 * rate));
}

float LowPassFilter::cutoff() const { return float(std::exp(logCutoff)); }

void LowPassFilter::updateCoefficients() {
  const double w0 = 2.0 * std::numbers::pi * std::exp(logCutoff) / rate;
  const double cosw = std::cos(w0);
  const double alpha = std::sin(w0) / (2.0 * quality);
  const double a0 = 1.0 + alpha;
  b0 = float((1.0 - cosw) / 2.0 / a0);
  b1 = float((1.0 - cosw) / a0);
  b2 = b0;
  a1 = float(-2.0 * cosw / a0);
  a2 = float((1.0 - alpha) / a0);
}

void LowPassFilter::process(float* left, float* right, std::size_t frames) {
  for (std::size_t start = 0; start < frames; start += stepFrames) {
    if (logCutoff != logTarget) {
      const double distance = logTarget - logCutoff;
      // The approach is exponential, so without this snap the coefficients would be recomputed
      // long after the change is inaudible.
      logCutoff = std::abs(distance) < 1e-4 ? logTarget : logCutoff + distance * glide;
      updateCoefficients();
    }
    const std::size_t end = std::min(frames, start + stepFrames);
    // Both channels in one pass: their recurrences are independent, so they overlap in the CPU.
    float l1 = z1[0], l2 = z2[0], r1 = z1[1], r2 = z2[1];
    for (std::size_t i = start; i < end; ++i) {
      const float inL = left[i], inR = right[i];
      const float outL = b0 * inL + l1;
      const float outR = b0 * inR + r1;
      l1 = b1 * inL - a1 * outL + l2;
      r1 = b1 * inR - a1 * outR + r2;
      l2 = b2 * inL - a2 * outL;
      r2 = b2 * inR - a2 * outR;
      left[i] = outL;
      right[i] = outR;
    }
    z1[0] = l1;
    z2[0] = l2;
    z1[1] = r1;
    z2[1] = r2;
  }
  for (int c = 0; c < 2; ++c) {
    flushDenormal(z1[c]);
    flushDenormal(z2[c]);
  }
}

}  // namespace dojo::platform
