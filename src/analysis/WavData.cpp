/*
 * Parses a WAV image held in memory into float samples. The constructor checks the header, finds
 * the fmt chunk, refuses what it cannot convert, and only then finds the data chunk and splits its
 * interleaved frames into channels. read16 and read32 do no bounds checks, so their callers must
 * have proved the range first.
 */
#include "analysis/WavData.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace dojo::analysis {
namespace {

constexpr std::size_t kFirstChunk = 12;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xfffe;

// Puts the low byte first whatever the machine's byte order: 0x44 0xAC gives 0xAC44 = 44100.
std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t read32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(read16(bytes, offset)) |
         (static_cast<std::uint32_t>(read16(bytes, offset + 2)) << 16);
}

// The length is tested before the compare, so a tag cut off by the end of the image is simply no
// match.
bool tagAt(std::span<const std::uint8_t> bytes, std::size_t offset, const char* tag) {
  return offset + 4 <= bytes.size() && std::memcmp(bytes.data() + offset, tag, 4) == 0;
}

struct Chunk {
  std::size_t body = 0;  // offset of the chunk's first byte after its 8-byte header
  std::size_t size = 0;  // body bytes that lie inside the image
};

// Walks the chunk list from offset 12; every step moves forward, so the walk ends at the image end.
std::optional<Chunk> findChunk(std::span<const std::uint8_t> wav, const char* tag) {
  std::size_t offset = kFirstChunk;
  while (offset + 8 <= wav.size()) {
    // Held in 64 bits so that adding the body offset and the padding to a size near 0xFFFFFFFF
    // cannot wrap and send the walk backwards.
    const std::uint64_t declared = read32(wav, offset + 4);
    const std::size_t body = offset + 8;
    const std::size_t available = wav.size() - body;
    if (tagAt(wav, offset, tag)) {
      // Streamed or damaged files claim more than they hold: take what is there.
      return Chunk{body, declared > available ? available : static_cast<std::size_t>(declared)};
    }
    // A 5-byte chunk whose body starts at 20 puts the next header at 20 + 5 + 1 = 26.
    const std::uint64_t next = body + declared + (declared & 1);  // chunks are padded to even sizes
    // A chunk of another kind that claims to run past the end leaves no place to go on from, so
    // the tag counts as not found.
    if (next > wav.size()) break;
    offset = static_cast<std::size_t>(next);
  }
  return std::nullopt;
}

}  // namespace

WavData::WavData(std::span<const std::uint8_t> wav) {
  if (!tagAt(wav, 0, "RIFF") || !tagAt(wav, 8, "WAVE")) throw std::invalid_argument("not a RIFF/WAVE image");
  const auto format = findChunk(wav, "fmt ");
  // The fields read below end at body + 16; a chunk clipped shorter than that must be refused
  // before they are read.
  if (!format || format->size < 16) throw std::invalid_argument("no format chunk");
  const std::uint16_t formatTag = read16(wav, format->body);
  const std::uint16_t channels = read16(wav, format->body + 2);
  const std::uint32_t rate = read32(wav, format->body + 4);
  const std::uint16_t bits = read16(wav, format->body + 14);
  if (formatTag != kFormatPcm && formatTag != kFormatExtensible)
    throw std::invalid_argument("not PCM samples");
  if (bits != 16) throw std::invalid_argument("not 16-bit samples");
  if (channels != 1 && channels != 2) {
    throw std::invalid_argument("unsupported channel count " + std::to_string(channels));
  }
  // The upper bound keeps the cast to the int Frequency from turning negative.
  if (rate == 0 || rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
    throw std::invalid_argument("invalid sample rate");
  }
  const auto data = findChunk(wav, "data");
  if (!data) throw std::invalid_argument("no data chunk");

  ChannelCount = channels;
  Frequency = static_cast<int>(rate);
  // Stereo frames take 4 bytes, so 10 data bytes give 2 frames. The channel check above also keeps
  // the division below from having a zero divisor.
  const std::size_t frameBytes = 2u * channels;
  const std::size_t frames = data->size / frameBytes;  // a trailing partial frame is ignored
  if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::invalid_argument("too long");
  SampleCount = static_cast<int>(frames);
  LeftChannel.resize(frames);
  // Stays without a value for mono, and the loop uses that to decide whether bytes 2 and 3 belong
  // to the frame.
  if (channels == 2) RightChannel.emplace(frames);
  const std::uint8_t* in = wav.data() + data->body;
  for (std::size_t i = 0; i < frames; ++i, in += frameBytes) {
    LeftChannel[i] = BytesToFloat(in[0], in[1]);
    if (RightChannel) (*RightChannel)[i] = BytesToFloat(in[2], in[3]);
  }
}

// The cast to a signed 16-bit value restores the sign: 0x00 0x80 is -32768 and gives -1.0, while
// 0xFF 0x7F is 32767 and gives just under 1.0.
float WavData::BytesToFloat(std::uint8_t firstByte, std::uint8_t secondByte) {
  const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(firstByte | (secondByte << 8)));
  return static_cast<float>(value) * (1.0f / 32768.0f);
}

int WavData::BytesToInt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  // Subtracting once offset is known to be in range avoids offset + 4, which could wrap for a huge
  // offset.
  if (offset > bytes.size() || bytes.size() - offset < 4) throw std::out_of_range("BytesToInt past the end");
  // Values above the int range come back negative: four 0xFF bytes give -1.
  return static_cast<int>(read32(bytes, offset));
}

std::string WavData::ToString() const {
  const auto describe = [](const std::vector<float>& channel) {
    return "float[" + std::to_string(channel.size()) + "]";
  };
  return "[WAV: LeftChannel=" + describe(LeftChannel) +
         ", RightChannel=" + (RightChannel ? describe(*RightChannel) : std::string("none")) +
         ", ChannelCount=" + std::to_string(ChannelCount) + ", SampleCount=" + std::to_string(SampleCount) +
         ", Frequency=" + std::to_string(Frequency) + "]";
}

}  // namespace dojo::analysis
