// The most recent stereo output of one mixer stage, kept for the live spectrum.
// The audio thread appends; the main thread copies the newest frames; neither waits.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace dojo::platform {

class AudioCapture {
 public:
  // Frames kept: twice the longest spectrum input, so a copy never meets the writer.
  static constexpr std::size_t capacity = 32768;

  AudioCapture();

  // Audio thread.
  void append(const float* left, const float* right, std::size_t frames);
  // Main thread: the newest out.size() frames of one channel (0 left, 1 right), oldest first.
  // Frames from before the first append read as silence.
  void copyNewest(int channel, std::span<float> out) const;

 private:
  // Relaxed atomics: the same machine code as plain floats, but a defined concurrent read.
  std::unique_ptr<std::atomic<float>[]> channels[2];
  std::atomic<std::uint64_t> written{0};
};

}  // namespace dojo::platform
