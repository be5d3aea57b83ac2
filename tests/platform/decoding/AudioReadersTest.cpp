#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/decoding/AudioFileError.h"
#include "platform/decoding/AudioFileProbe.h"
#include "platform/decoding/Mp3Reader.h"
#include "platform/decoding/PcmStream.h"
#include "platform/decoding/SoundFileReader.h"
#include "platform/decoding/SoundFileWriter.h"
#include "support/AudioFixtures.h"

namespace dojo::platform {
namespace {

using dojo::test::AudioFolderTest;

std::vector<float> readAll(AudioReader& reader) {
  std::vector<float> samples(static_cast<std::size_t>(reader.lengthBytes() / 4) + 4096);
  samples.resize(static_cast<std::size_t>(reader.read(samples)));
  return samples;
}

struct SoundFileCase {
  SoundFileType type;
  const char* fileName;
  int channels;
  int rate;
  float tolerance;  // against the clip that was written
};

void PrintTo(const SoundFileCase& c, std::ostream* os) { *os << c.fileName; }

class SoundFileReaderTest : public AudioFolderTest, public ::testing::WithParamInterface<SoundFileCase> {};

TEST_P(SoundFileReaderTest, ReportsFormatAndExactLengthAndDecodesTheSignal) {
  const auto& param = GetParam();
  const std::int64_t frames = 33'333;
  const auto file = writeTone(param.fileName, frames, param.channels, param.rate, param.type);
  auto reader = SoundFileReader::open(file);
  EXPECT_EQ(reader->format().bitsPerSample, 32);
  EXPECT_EQ(reader->format().channels, param.channels);
  EXPECT_EQ(reader->format().sampleRate, param.rate);
  EXPECT_EQ(reader->lengthBytes(), frames * param.channels * 4);
  const auto samples = readAll(*reader);
  ASSERT_EQ(std::ssize(samples), frames * param.channels);
  const auto original = dojo::test::toneClip(frames, param.channels, param.rate);
  double worst = 0;
  // Lossy codecs smear the first and last blocks; compare the middle.
  for (std::size_t i = samples.size() / 10; i < samples.size() * 9 / 10; ++i) {
    worst = std::max(worst, double(std::abs(samples[i] - original.samples[i])));
  }
  EXPECT_LE(worst, param.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SoundFileReaderTest,
    ::testing::Values(SoundFileCase{SoundFileType::Wav16, "mono.wav", 1, 22050, 1.0f / 32768},
                      SoundFileCase{SoundFileType::Wav16, "stereo.wav", 2, 44100, 1.0f / 32768},
                      SoundFileCase{SoundFileType::Flac16, "stereo.flac", 2, 48000, 1.0f / 32768},
                      SoundFileCase{SoundFileType::OggVorbis, "mono.ogg", 1, 44100, 0.05f}),
    [](const auto& info) {
      std::string name = info.param.fileName;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

using SoundFileWriterTest = AudioFolderTest;

TEST_F(SoundFileWriterTest, EncodingInMemoryGivesTheBytesOfTheWrittenFile) {
  // Ogg and MP3 streams carry serial numbers or encoder state of their own: the exact formats.
  for (const SoundFileType type : {SoundFileType::Wav16, SoundFileType::Flac16}) {
    const auto clip = dojo::test::toneClip(20'000, 2, 48000);
    const auto file = path("written");
    writeSoundFile(file, clip, type);
    const std::vector<std::uint8_t> encoded = encodeSoundFile(clip, type, "memory");
    EXPECT_FALSE(encoded.empty());
    EXPECT_EQ(encoded, dojo::test::readBytes(file)) << static_cast<int>(type);
  }
  AudioClip shapeless = dojo::test::toneClip(100, 1, 48000);
  shapeless.channels = 0;
  EXPECT_THROW(encodeSoundFile(shapeless, SoundFileType::Wav16, "none.wav"), AudioFileError);
}

using Mp3ReaderTest = AudioFolderTest;

TEST_F(Mp3ReaderTest, GaplessLengthIsExactAndFileAndMemoryDecodeAlike) {
  const std::int64_t frames = 44'100 * 2 + 123;  // not a whole number of MP3 frames
  const auto file = writeTone("tone.mp3", frames, 2, 44100, SoundFileType::Mp3);
  auto fromFile = Mp3Reader::open(file);
  EXPECT_EQ(fromFile->format().channels, 2);
  EXPECT_EQ(fromFile->format().sampleRate, 44100);
  EXPECT_EQ(fromFile->lengthBytes(), frames * 2 * 4);
  const auto samples = readAll(*fromFile);
  EXPECT_EQ(std::ssize(samples), frames * 2);

  auto fromMemory = Mp3Reader::openMemory(dojo::test::readBytes(file), "memory");
  EXPECT_EQ(fromMemory->lengthBytes(), frames * 2 * 4);
  EXPECT_EQ(readAll(*fromMemory), samples);

  // The signal survives the codec: the middle of the decode is near the tone.
  const auto original = dojo::test::toneClip(frames, 2, 44100);
  double error = 0;
  for (std::size_t i = 10'000; i < 80'000; ++i) error += std::abs(samples[i] - original.samples[i]);
  EXPECT_LT(error / 70'000, 0.02);
}

TEST_F(Mp3ReaderTest, Pcm16StreamMatchesTheFloatDecodeAndWritesAWavImage) {
  const auto file = writeTone("tone.mp3", 20'000, 1, 32000, SoundFileType::Mp3);
  const auto floats = readAll(*Mp3Reader::open(file));
  const Pcm16Stream pcm = Mp3Reader::open(file)->toPcm16();
  EXPECT_EQ(pcm.format.bitsPerSample, 16);
  EXPECT_EQ(pcm.format.channels, 1);
  EXPECT_EQ(pcm.format.sampleRate, 32000);
  ASSERT_EQ(pcm.bytes.size(), floats.size() * 2);
  for (std::size_t i = 0; i < floats.size(); i += 997) {
    const auto value = static_cast<std::int16_t>(pcm.bytes[2 * i] | (pcm.bytes[2 * i + 1] << 8));
    EXPECT_NEAR(value / 32768.0, floats[i], 1.0 / 32768) << i;
  }
  const auto wav = writeWav(pcm);
  ASSERT_EQ(wav.size(), 44 + pcm.bytes.size());
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_TRUE(std::equal(pcm.bytes.begin(), pcm.bytes.end(), wav.begin() + 44));
}

TEST(PcmStreamTest, ConversionRoundsAndClampsToSixteenBits) {
  const float in[] = {0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.5f, std::nanf("")};
  const std::int16_t expected[] = {0, 32767, -32768, 32767, -32768, 16384, 0};
  std::vector<std::uint8_t> bytes;
  appendPcm16(bytes, in, std::size(in));
  ASSERT_EQ(bytes.size(), 2 * std::size(in));
  for (std::size_t i = 0; i < std::size(in); ++i) {
    EXPECT_EQ(static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)), expected[i]) << i;
  }
}

// Every failure names the file and is an AudioFileError, never a crash.
TEST_F(Mp3ReaderTest, UnreadableInputIsAnErrorNamingTheFile) {
  const auto empty = path("empty.mp3");
  dojo::test::writeBytes(empty, {});
  const auto noise = path("noise.mp3");
  dojo::test::writeBytes(noise, dojo::test::randomBytes(20'000, 7));
  for (const auto& file : {empty, noise, path("missing.mp3")}) {
    try {
      Mp3Reader::open(file);
      ADD_FAILURE() << file << " opened";
    } catch (const AudioFileError& error) {
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
    try {
      SoundFileReader::open(file);
      ADD_FAILURE() << file << " opened";
    } catch (const AudioFileError& error) {
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(Mp3Reader::openMemory({}, "nothing"), AudioFileError);
}

TEST_F(Mp3ReaderTest, ProbeChoosesTheDecoderByContentThenByExtension) {
  const auto wav = writeTone("really-a-wav.mp3", 1000, 1, 8000, SoundFileType::Wav16);
  const auto mp3 = writeTone("really-an-mp3.dat", 4000, 1, 8000, SoundFileType::Mp3);
  const auto ogg = writeTone("song.ogg", 4000, 1, 8000, SoundFileType::OggVorbis);
  const auto flac = writeTone("song.flac", 4000, 1, 8000, SoundFileType::Flac16);
  const auto noiseMp3 = path("noise.MP3");
  dojo::test::writeBytes(noiseMp3, {0x01, 0x02, 0x03, 0x04, 0x05});
  const auto noiseTxt = path("noise.txt");
  dojo::test::writeBytes(noiseTxt, {0x01, 0x02, 0x03, 0x04, 0x05});
  EXPECT_EQ(probeAudioFile(wav), AudioFileKind::SoundFile);
  EXPECT_EQ(probeAudioFile(mp3), AudioFileKind::Mp3);
  EXPECT_EQ(probeAudioFile(ogg), AudioFileKind::SoundFile);
  EXPECT_EQ(probeAudioFile(flac), AudioFileKind::SoundFile);
  EXPECT_EQ(probeAudioFile(noiseMp3), AudioFileKind::Mp3);
  EXPECT_EQ(probeAudioFile(noiseTxt), AudioFileKind::Unknown);
  EXPECT_EQ(probeAudioFile(path("missing.wav")), AudioFileKind::Missing);
  EXPECT_EQ(probeAudioFile(temp_.path()), AudioFileKind::Missing);
}

}  // namespace
}  // namespace dojo::platform
