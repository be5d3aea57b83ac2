// A plain 16-bit PCM stream (little-endian, interleaved) and the WAV image written from it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/decoding/AudioFormat.h"

namespace dojo::platform {

struct Pcm16Stream {
  AudioFormat format;  // bitsPerSample is 16
  std::vector<std::uint8_t> bytes;
};

// The canonical 44-byte-header RIFF/WAVE image of the stream.
std::vector<std::uint8_t> writeWav(const Pcm16Stream& pcm);

// Float samples in -1..1 to little-endian signed 16-bit bytes (scaled by 32768, clamped).
void appendPcm16(std::vector<std::uint8_t>& bytes, const float* samples, std::size_t count);

}  // namespace dojo::platform
