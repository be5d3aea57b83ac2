// Turns MP3 bytes held in memory into a clip by way of a 16-bit WAV image.
// The clip is mono: a stereo file gives its left channel.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/TrackLoader.h"

namespace dojo::platform {
struct Pcm16Stream;
}

namespace dojo::analysis {

class Mp3ClipConverter {
 public:
  // The clip "testSound". Throws platform::AudioFileError when the bytes hold no MP3 stream.
  static ClipPtr FromMp3Data(std::span<const std::uint8_t> data);
  // The WAV image of a PCM stream.
  static std::vector<std::uint8_t> ToWavStream(const platform::Pcm16Stream& waveStream);
};

}  // namespace dojo::analysis
