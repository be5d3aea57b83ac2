/*
 * A ring of samples with one writer and a running frame count that never wraps to the ring's size.
 * The writer publishes the count after the samples; the reader copies back from it, then checks
 * how far the count has moved.
 */
#include "platform/audio/AudioCapture.h"

#include <algorithm>

namespace dojo::platform {

namespace {
// Replaces a modulo, so the capacity must stay a power of two.
constexpr std::size_t mask = AudioCapture::capacity - 1;
}

AudioCapture::AudioCapture()
    : channels{std::make_unique<std::atomic<float>[]>(capacity),
               std::make_unique<std::atomic<float>[]>(capacity)} {}

void AudioCapture::append(const float* left, const float* right, std::size_t frames) {
  const std::uint64_t start = written.load(std::memory_order_relaxed);
  for (std::size_t i = 0; i < frames; ++i) {
    const std::size_t at = (start + i) & mask;
    channels[0][at].store(left[i], std::memory_order_relaxed);
    channels[1][at].store(right[i], std::memory_order_relaxed);
  }
  // Release order makes these samples visible to a reader that acquires the new count.
  written.store(start + frames, std::memory_order_release);
}

void AudioCapture::copyNewest(int channel, std::span<float> out) const {
  const std::size_t count = std::min(out.size(), capacity / 2);
  const auto& ring = channels[channel == 0 ? 0 : 1];
  // The writer is at most a few buffers ahead while we copy; retry in the unlikely case it
  // lapped the half of the ring we were reading.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const std::uint64_t end = written.load(std::memory_order_acquire);
    // With 256 frames written and 1024 asked for, the first 768 are zero.
    const std::uint64_t missing = end >= count ? 0 : count - end;
    std::fill_n(out.begin(), missing, 0.0f);
    for (std::size_t i = missing; i < count; ++i) {
      out[i] = ring[(end - count + i) & mask].load(std::memory_order_relaxed);
    }
    // Keeps the sample reads ahead of the second look at the count.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (written.load(std::memory_order_relaxed) - end <= capacity - count) break;
  }
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), 0.0f);
}

}  // namespace dojo::platform
