/*
 * Feeds WavData byte images of WAV files and checks the parsed samples, its tolerance of odd
 * layouts and its refusal of broken headers. Files written to disk are compared with what the
 * sound file decoder reads; the other images mostly come from canonical, which builds a valid one
 * in memory for a test to damage at known header offsets. A header that can't be used makes the
 * constructor throw.
 */
#include "analysis/WavData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "platform/decoding/SoundFileReader.h"
#include "support/AudioFixtures.h"

namespace dojo::analysis {
namespace {

using WavDataTest = test::AudioFolderTest;

TEST_F(WavDataTest, ValidFilesParseAsTheSoundFileDecoderReadsThem) {
  for (const int channels : {1, 2}) {
    const auto file = writeTone("tone.wav", 12'345, channels, 22050, platform::SoundFileType::Wav16);
    const WavData wav(test::readBytes(file));
    auto reader = platform::SoundFileReader::open(file);
    // The length is in bytes of 32-bit floats, hence the division by 4; the samples are
    // interleaved, frame by frame.
    std::vector<float> reference(static_cast<std::size_t>(reader->lengthBytes() / 4));
    reader->read(reference);
    EXPECT_EQ(wav.ChannelCount, channels);
    EXPECT_EQ(wav.SampleCount, 12'345);
    EXPECT_EQ(wav.Frequency, 22050);
    ASSERT_EQ(wav.LeftChannel.size(), 12'345u);
    ASSERT_EQ(wav.RightChannel.has_value(), channels == 2);
    for (std::size_t i = 0; i < 12'345; ++i) {
      ASSERT_EQ(wav.LeftChannel[i], reference[i * channels]) << i;
      if (channels == 2) {
        ASSERT_EQ((*wav.RightChannel)[i], reference[i * 2 + 1]) << i;
      }
    }
  }
}

// A canonical mono image of `frames` frames whose bytes a case then damages.
std::vector<std::uint8_t> canonical(int frames, int channels = 1) {
  std::vector<std::uint8_t> bytes(44 + 2 * channels * frames);
  // Writes the low size bytes of v, least significant first, as WAV numbers are stored.
  auto put = [&](std::size_t at, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  std::memcpy(bytes.data(), "RIFF", 4);
  // The RIFF size leaves out the first 8 bytes: 10 mono frames make an image of 64 bytes and a
  // size of 56.
  put(4, static_cast<std::uint32_t>(bytes.size() - 8), 4);
  std::memcpy(bytes.data() + 8, "WAVEfmt ", 8);
  put(16, 16, 4);
  put(20, 1, 2);
  put(22, channels, 2);
  put(24, 8000, 4);
  put(28, 8000 * 2 * channels, 4);
  put(32, 2 * channels, 2);
  put(34, 16, 2);
  std::memcpy(bytes.data() + 36, "data", 4);
  put(40, 2 * channels * frames, 4);
  for (std::size_t i = 44; i < bytes.size(); i += 2) put(i, 0x4000, 2);  // 0.5
  return bytes;
}

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(WavDataShapes, DataRunsToTheImageEndAndOddChunksArePadded) {
  // The data chunk claims far more than the image holds: what is there is read.
  auto lying = canonical(100);
  // Offset 40 holds the data chunk's size; 200 bytes are there, so 100 mono frames are read.
  put32(lying, 40, 0xfffffff0u);
  EXPECT_EQ(WavData(lying).SampleCount, 100);
  // A trailing partial frame is ignored.
  auto partial = canonical(100, 2);
  partial.push_back(1);
  EXPECT_EQ(WavData(partial).SampleCount, 100);
  // An odd-sized chunk before the data is skipped with its pad byte.
  auto withList = canonical(50);
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Goes between the fmt and data chunks. Its size field says 3, so a parser that ignored the pad
  // byte would look for the data chunk one byte early.
  withList.insert(withList.begin() + 36, list.begin(), list.end());
  const WavData padded(withList);
  EXPECT_EQ(padded.SampleCount, 50);
  EXPECT_FLOAT_EQ(padded.LeftChannel.back(), 0.5f);
  // A chunk after the data is not read as samples.
  auto trailing = canonical(50);
  trailing.insert(trailing.end(), list.begin(), list.end());
  // The data size still says 100 bytes; reading the 12 added ones too would give 56 frames.
  EXPECT_EQ(WavData(trailing).SampleCount, 50);
  EXPECT_EQ(WavData(canonical(7)).ToString(),
            "[WAV: LeftChannel=float[7], RightChannel=none, ChannelCount=1, SampleCount=7, Frequency=8000]");
}

TEST(WavDataShapes, HostileHeadersAreRejectedWithAReason) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  auto cutShort = canonical(10);
  cutShort.resize(30);
  cases.push_back({"header cut short", cutShort});
  auto notRiff = canonical(10);
  notRiff[0] = 'X';
  cases.push_back({"not RIFF", notRiff});
  auto zeroChannels = canonical(10);
  zeroChannels[22] = 0;
  cases.push_back({"channel count 0", zeroChannels});
  auto manyChannels = canonical(10);
  manyChannels[22] = 0xff;
  manyChannels[23] = 0xff;
  cases.push_back({"channel count 65535", manyChannels});
  auto eightBit = canonical(10);
  eightBit[34] = 8;
  cases.push_back({"8-bit samples", eightBit});
  auto hugeFmt = canonical(10);
  // Added to an offset in 32-bit arithmetic, this size would wrap round to a small position and
  // slip past a simple bounds check.
  put32(hugeFmt, 16, 0xffffffffu);
  cases.push_back({"fmt chunk size past the end", hugeFmt});
  auto noData = canonical(10);
  std::memcpy(noData.data() + 36, "junk", 4);
  cases.push_back({"no data chunk", noData});
  auto zeroRate = canonical(10);
  put32(zeroRate, 24, 0);
  cases.push_back({"rate 0", zeroRate});
  for (const auto& c : cases) {
    // The exception type matters: std::out_of_range does not derive from std::invalid_argument, so
    // a header error surfacing that way would fail here.
    EXPECT_THROW(WavData{c.bytes}, std::invalid_argument) << c.what;
  }
}

TEST(WavDataShapes, ByteHelpers) {
  EXPECT_EQ(WavData::BytesToFloat(0x00, 0x80), -1.0f);
  // The low byte comes first: the pair is 0x7fff, or 32767, and dividing by 32768 keeps the top
  // just below 1.
  EXPECT_EQ(WavData::BytesToFloat(0xff, 0x7f), 32767.0f / 32768.0f);
  EXPECT_EQ(WavData::BytesToFloat(0x00, 0x40), 0.5f);
  const std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5};
  EXPECT_EQ(WavData::BytesToInt(bytes, 1), 0x05040302);
  // Four bytes from index 2 would need index 5, one past the last.
  EXPECT_THROW(WavData::BytesToInt(bytes, 2), std::out_of_range);
}

}  // namespace
}  // namespace dojo::analysis
