/*
 * Windows the newest captured samples, transforms them and writes scaled magnitudes for the lower
 * half of the bins. The buffers and window of each size are kept in a plan, and the window is
 * refilled when a request names a different one.
 */
#include "platform/audio/LiveSpectrum.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <string>

#include "platform/audio/AudioCapture.h"
#include "platform/helpers/Log.h"

namespace dojo::platform {

bool LiveSpectrum::compute(const AudioCapture& capture, int channel, FftWindow window, std::span<float> out) {
  const std::size_t values = out.size();
  if (values < minValues || values > maxValues || !std::has_single_bit(values) ||
      (channel != 0 && channel != 1)) {
    if (!warned) {
      log::warning("audio: spectrum of " + std::to_string(values) + " values on channel " +
                   std::to_string(channel) +
                   " cannot be computed (a power of two from 64 to 8192, channel 0 or 1)");
      warned = true;
    }
    std::fill(out.begin(), out.end(), 0.0f);
    return false;
  }
  const std::size_t size = 2 * values;
  // The Plan is constructed on the first request for this size; later requests find it in the map.
  Plan& plan = plans.try_emplace(size, size).first->second;
  if (!plan.windowReady || plan.window != window) {
    fillWindow(window, plan.coefficients);
    plan.windowSum = std::accumulate(plan.coefficients.begin(), plan.coefficients.end(), 0.0f);
    plan.window = window;
    plan.windowReady = true;
  }
  capture.copyNewest(channel, plan.samples);
  for (std::size_t i = 0; i < size; ++i) plan.bins[i] = {plan.samples[i] * plan.coefficients[i], 0.0f};
  plan.fft.forward(plan.bins);
  // A bin-centred sine of amplitude A gives a magnitude of A × windowSum / 2. With 128 rectangular
  // points that is 64A, and 2/128 brings it back to A.
  const float scale = plan.windowSum > 0 ? 2.0f / plan.windowSum : 0.0f;
  for (std::size_t k = 0; k < values; ++k) out[k] = std::abs(plan.bins[k]) * scale;
  return true;
}

}  // namespace dojo::platform
