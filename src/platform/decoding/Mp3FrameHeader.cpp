/*
 * Unpacks a 32-bit MPEG audio frame header, first byte highest, and accepts only layer III headers
 * whose frame length can be computed.
 */
#include "platform/decoding/Mp3FrameHeader.h"

#include <array>

namespace dojo::platform {

std::optional<Mp3FrameHeader> Mp3FrameHeader::parse(std::uint32_t header) {
  constexpr std::array<int, 16> kMpeg1{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
  constexpr std::array<int, 16> kMpeg2{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1};
  constexpr std::array<int, 3> kRates{44100, 48000, 32000};
  if ((header >> 21) != 0x7ff) return std::nullopt;
  const unsigned versionBits = (header >> 19) & 3;
  const unsigned layerBits = (header >> 17) & 3;
  const unsigned bitrateIndex = (header >> 12) & 15;
  const unsigned rateIndex = (header >> 10) & 3;
  const unsigned padding = (header >> 9) & 1;
  if (versionBits == 1 || layerBits != 1 || rateIndex == 3) return std::nullopt;
  Mp3FrameHeader h;
  // Version times ten: bits 3, 2 and 0 give 10, 20 and 25.
  h.version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
  const bool mpeg1 = h.version == 10;
  h.bitrateKbps = (mpeg1 ? kMpeg1 : kMpeg2)[bitrateIndex];
  // Stops bitrate indexes 0 and 15, which give no length.
  if (h.bitrateKbps <= 0) return std::nullopt;
  // MPEG-2 halves the table rate and 2.5 quarters it: 44100 becomes 22050 or 11025. At 128 kbps
  // and 44100 Hz the length below is 417 bytes, or 418 padded.
  h.sampleRate = kRates[rateIndex] / (mpeg1 ? 1 : h.version == 20 ? 2 : 4);
  // 1152 samples a frame in MPEG-1, 576 in the others; a slot is one byte in layer III.
  h.lengthBytes = (mpeg1 ? 144000 : 72000) * h.bitrateKbps / h.sampleRate + static_cast<int>(padding);
  return h;
}

}  // namespace dojo::platform
