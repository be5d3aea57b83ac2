/*
 * Serialises 16-bit PCM byte by byte, low byte first, so the output does not depend on the
 * machine's byte order. The float conversion and the WAV header both go through the same
 * little-endian helper.
 */
#include "platform/decoding/PcmStream.h"

#include <algorithm>
#include <cmath>

namespace dojo::platform {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xff));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

// Copies exactly four characters, without the terminator, so `tag` must hold at least four.
void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<std::uint8_t> writeWav(const Pcm16Stream& pcm) {
  const auto channels = static_cast<std::uint32_t>(std::max(0, pcm.format.channels));
  const auto rate = static_cast<std::uint32_t>(std::max(0, pcm.format.sampleRate));
  const auto dataBytes = static_cast<std::uint32_t>(pcm.bytes.size());
  std::vector<std::uint8_t> out;
  out.reserve(44 + pcm.bytes.size() + 1);
  putTag(out, "RIFF");
  // Counts everything after these first eight bytes, padding included: 5 data bytes give 36 + 5 +
  // 1 = 42 in a 50-byte image. The data chunk's own size below stays 5.
  put32(out, 36 + dataBytes + (dataBytes & 1));
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, channels);
  put32(out, rate);
  put32(out, rate * channels * 2);
  put16(out, channels * 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  out.insert(out.end(), pcm.bytes.begin(), pcm.bytes.end());
  if (dataBytes & 1) out.push_back(0);  // RIFF chunks are padded to an even size
  return out;
}

void appendPcm16(std::vector<std::uint8_t>& bytes, const float* samples, std::size_t count) {
  bytes.reserve(bytes.size() + 2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    float scaled = std::nearbyint(samples[i] * 32768.0f);
    // NaN passes through clamp unchanged, and converting it to an integer is undefined, so it
    // becomes silence first.
    if (std::isnan(scaled)) scaled = 0.0f;
    // Full scale 1.0 scales to 32768, one above the int16 range, and is held at 32767.
    const auto value = static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    put16(bytes, static_cast<std::uint16_t>(value));
  }
}

}  // namespace dojo::platform
