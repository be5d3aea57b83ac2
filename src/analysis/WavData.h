// A 16-bit PCM WAV image parsed into float channels (left, and right for stereo files).
// The chunk walk is bounded by the image: hostile sizes and counts give an error, never a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dojo::analysis {

class WavData {
 public:
  // Throws std::invalid_argument with the reason when the image is not a usable 16-bit PCM WAV
  // (no RIFF/WAVE header, no fmt or data chunk, another sample width, channel count not 1 or 2).
  explicit WavData(std::span<const std::uint8_t> wav);

  std::vector<float> LeftChannel;
  std::optional<std::vector<float>> RightChannel;
  int ChannelCount = 0;
  int SampleCount = 0;
  int Frequency = 0;

  static float BytesToFloat(std::uint8_t firstByte, std::uint8_t secondByte);
  // The little-endian 32-bit value at offset; throws std::out_of_range past the end.
  static int BytesToInt(std::span<const std::uint8_t> bytes, std::size_t offset);

  std::string ToString() const;
};

}  // namespace dojo::analysis
