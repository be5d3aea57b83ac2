// Test fixtures for audio decoding: synthetic clips written as sound files into a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/decoding/SoundFileWriter.h"
#include "support/TempFolder.h"

namespace dojo::test {

// Two tones, a different one per channel, never exactly zero: an unfilled sample shows as 0.
inline platform::AudioClip toneClip(std::int64_t frames, int channels, int rate) {
  platform::AudioClip clip("tone", frames, channels, rate);
  for (std::int64_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      // The conversion to double keeps this from being an integer division, which would give whole
      // seconds only.
      const double t = double(i) / rate;
      // Samples are interleaved by frame. Values stay between 0.05 and 0.55, clear of both zero
      // and clipping; channel 0 carries 220 Hz and channel 1 carries 330 Hz.
      clip.samples[static_cast<std::size_t>(i * channels + c)] =
          static_cast<float>(0.3 + 0.25 * std::sin(2 * M_PI * (220.0 + 110.0 * c) * t));
    }
  }
  return clip;
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  // Binary mode keeps line-ending bytes unchanged. A file that cannot be opened yields an empty
  // vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // Opening this way empties an existing file first, so no old bytes remain after shorter new
  // content.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> randomBytes(std::size_t count, unsigned seed) {
  // The standard fixes this generator's sequence, so a seed gives the same bytes on every run and
  // platform.
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// A fresh temporary folder per test, removed afterwards.
class AudioFolderTest : public ::testing::Test {
 protected:
  // Only joins the names; no file is created.
  std::filesystem::path path(const std::string& fileName) const { return temp_ / fileName; }

  // Writes a toneClip, so a test can build the same clip again from the same frames, channels and
  // rate to compare with what it decodes.
  std::filesystem::path writeTone(const std::string& fileName, std::int64_t frames, int channels, int rate,
                                  platform::SoundFileType type) const {
    const auto target = path(fileName);
    platform::writeSoundFile(target, toneClip(frames, channels, rate), type);
    return target;
  }

  platform::test::TempFolder temp_;
};

}  // namespace dojo::test
