/*
 * Writes synthetic clips to a temporary folder in several formats and checks what the readers make
 * of them: format, exact length, samples and errors. Readers deliver interleaved 32-bit floats
 * whatever the file stores, so lengths are computed as frames × channels × 4 bytes. The same clip,
 * or a formula for it, serves as the reference, with a tolerance suited to the codec. Further
 * tests cover the stereo down-mix, resampling to 44.1 kHz, conversion to 16 bits and the choice of
 * decoder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/decoding/AudioFileError.h"
#include "platform/decoding/AudioFileProbe.h"
#include "platform/decoding/Mp3Reader.h"
#include "platform/decoding/PcmStream.h"
#include "platform/decoding/ResamplingReader.h"
#include "platform/decoding/SoundFileReader.h"
#include "platform/decoding/SoundFileWriter.h"
#include "platform/decoding/StereoDownMix.h"
#include "support/AudioFixtures.h"

namespace dojo::platform {
namespace {

using dojo::test::AudioFolderTest;

// Reads everything in a single call and trims the buffer to the count of samples returned. The
// 4,096 spare samples let a reader that delivers more than its stated length show up as too long,
// where an exact buffer would hide it.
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

// GoogleTest finds this by its name and uses it to print the parameter; otherwise it would dump
// the struct's raw bytes.
void PrintTo(const SoundFileCase& c, std::ostream* os) { *os << c.fileName; }

class SoundFileReaderTest : public AudioFolderTest, public ::testing::WithParamInterface<SoundFileCase> {};

TEST_P(SoundFileReaderTest, ReportsFormatAndExactLengthAndDecodesTheSignal) {
  const auto& param = GetParam();
  // An odd count that fills no whole number of codec blocks, so a length rounded up to a block
  // would be noticed.
  const std::int64_t frames = 33'333;
  const auto file = writeTone(param.fileName, frames, param.channels, param.rate, param.type);
  auto reader = SoundFileReader::open(file);
  EXPECT_EQ(reader->format().bitsPerSample, 32);
  EXPECT_EQ(reader->format().channels, param.channels);
  EXPECT_EQ(reader->format().sampleRate, param.rate);
  // Counts decoded floats, not the file's 16-bit samples: 33,333 stereo frames are 266,664 bytes.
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

// The lossless formats may be off by one 16-bit step, 1/32768; Vorbis is lossy and gets 0.05.
INSTANTIATE_TEST_SUITE_P(
    Formats, SoundFileReaderTest,
    ::testing::Values(SoundFileCase{SoundFileType::Wav16, "mono.wav", 1, 22050, 1.0f / 32768},
                      SoundFileCase{SoundFileType::Wav16, "stereo.wav", 2, 44100, 1.0f / 32768},
                      SoundFileCase{SoundFileType::Flac16, "stereo.flac", 2, 48000, 1.0f / 32768},
                      SoundFileCase{SoundFileType::OggVorbis, "mono.ogg", 1, 44100, 0.05f}),
    [](const auto& info) {
      std::string name = info.param.fileName;
      // Test names may not contain dots, so "mono.wav" becomes "mono_wav".
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

using SoundFileWriterTest = AudioFolderTest;

TEST_F(SoundFileWriterTest, EncodingInMemoryGivesTheBytesOfTheWrittenFile) {
  // Ogg and MP3 streams carry serial numbers or encoder state of their own: the exact formats.
  for (const SoundFileType type : {SoundFileType::Wav16, SoundFileType::Flac16}) {
    const auto clip = dojo::test::toneClip(20'000, 2, 48000);
    // No extension, so the format can only come from the type argument.
    const auto file = path("written");
    writeSoundFile(file, clip, type);
    const std::vector<std::uint8_t> encoded = encodeSoundFile(clip, type, "memory");
    EXPECT_FALSE(encoded.empty());
    EXPECT_EQ(encoded, dojo::test::readBytes(file)) << static_cast<int>(type);
  }
  AudioClip shapeless = dojo::test::toneClip(100, 1, 48000);
  // A clip without channels cannot be encoded, and this must surface as an AudioFileError, not as
  // empty output.
  shapeless.channels = 0;
  EXPECT_THROW(encodeSoundFile(shapeless, SoundFileType::Wav16, "none.wav"), AudioFileError);
}

// A file of more than two channels reads as stereo: channel c holds the constant 0.1 × (c + 1),
// and each side is the average of the channels that go to it (centre and LFE to both).
using DownMixTest = AudioFolderTest;

TEST_F(DownMixTest, MoreThanTwoChannelsReadAsAStereoDownMix) {
  struct Case {
    SoundFileType type;
    const char* fileName;
    int channels;
    float left, right, tolerance;
  };
  // For 5.1 the left side takes L, C, LFE and BL: (0.1 + 0.3 + 0.4 + 0.5) / 4 = 0.325. The right
  // takes R, C, LFE and BR: (0.2 + 0.3 + 0.4 + 0.6) / 4 = 0.375. Ten channels have no known layout
  // here, so they alternate: 0.1, 0.3, 0.5, 0.7 and 0.9 average to 0.5.
  const Case cases[] = {
      {SoundFileType::Flac16, "three.flac", 3, 0.2f, 0.25f, 1e-3f},      // L R C
      {SoundFileType::Wav16, "five-one.wav", 6, 0.325f, 0.375f, 1e-3f},  // L R C LFE BL BR
      {SoundFileType::Flac16, "seven-one.flac", 8, 0.4f, 0.46f, 1e-3f},  // L R C LFE BL BR SL SR
      {SoundFileType::Wav16, "ten.wav", 10, 0.5f, 0.6f, 1e-3f},          // even left, odd right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    const std::int64_t frames = 20'000;
    AudioClip clip("levels", frames, c.channels, 44100);
    for (std::int64_t i = 0; i < frames; ++i) {
      for (int ch = 0; ch < c.channels; ++ch)
        clip.samples[static_cast<std::size_t>(i * c.channels + ch)] = 0.1f * static_cast<float>(ch + 1);
    }
    writeSoundFile(path(c.fileName), clip, c.type);
    auto reader = SoundFileReader::open(path(c.fileName));
    EXPECT_EQ(reader->format().channels, 2);
    // format() describes what is delivered, fileFormat() what is stored, so the original channel
    // count stays available after the down-mix.
    EXPECT_EQ(reader->fileFormat().channels, c.channels);
    EXPECT_EQ(reader->lengthBytes(), frames * 2 * 4);
    const auto samples = readAll(*reader);
    ASSERT_EQ(std::ssize(samples), frames * 2);
    for (std::int64_t i = frames / 4; i < frames * 3 / 4; i += 1001) {
      EXPECT_NEAR(samples[2 * i], c.left, c.tolerance) << i;
      EXPECT_NEAR(samples[2 * i + 1], c.right, c.tolerance) << i;
    }
  }
  // Ogg Vorbis puts the centre second and the LFE last (its encoder leaks when a test writes
  // such a file, so the order is checked here).
  using Side = StereoDownMix::Side;
  // One entry per channel in file order: L, C, R, BL, BR, LFE.
  EXPECT_EQ(StereoDownMix::ofLayout(6, StereoDownMix::Order::Vorbis).sides,
            (std::vector<Side>{Side::Left, Side::Both, Side::Right, Side::Left, Side::Right, Side::Both}));
  std::vector<float> mixed(2);
  // Left is (0.1 + 0.2 + 0.4 + 0.6) / 4 = 0.325 and right (0.2 + 0.3 + 0.5 + 0.6) / 4 = 0.4.
  // Reading the same values in the WAV order would give 0.375 on the right.
  StereoDownMix::ofLayout(6, StereoDownMix::Order::Vorbis)
      .apply(std::vector<float>{.1f, .2f, .3f, .4f, .5f, .6f}, mixed);
  EXPECT_NEAR(mixed[0], 0.325f, 1e-6f);
  EXPECT_NEAR(mixed[1], 0.4f, 1e-6f);
}

using ResamplingReaderTest = AudioFolderTest;

// A 1 kHz tone at each rate reads at 44.1 kHz as the same tone sampled at 44.1 kHz (pitch, level
// and phase kept, no seam where the resampled segments meet), its length rounded to the nearest
// frame, the same in small reads as in one; at 44.1 kHz the reader is the file's own.
TEST_F(ResamplingReaderTest, ReadsAtTheTargetRateWithLengthPitchAndLevelKept) {
  for (const int rate : {8000, 22050, 44100, 48000, 96000, 192000}) {
    SCOPED_TRACE(rate);
    // Three and a half seconds plus 7 frames, so that the converted length generally falls between
    // two frames and the rounding is put to the test.
    const std::int64_t frames = std::int64_t{rate} * 7 / 2 + 7;
    AudioClip tone("tone", frames, 2, rate);
    for (std::int64_t i = 0; i < frames; ++i) {
      const auto v = static_cast<float>(0.5 * std::sin(2 * M_PI * 1000.0 * double(i) / rate));
      tone.samples[static_cast<std::size_t>(2 * i)] = tone.samples[static_cast<std::size_t>(2 * i + 1)] = v;
    }
    const auto file = path("tone" + std::to_string(rate) + ".wav");
    writeSoundFile(file, tone, SoundFileType::Wav16);
    std::unique_ptr<AudioReader> source = SoundFileReader::open(file);
    // Kept only to compare addresses. Ownership moves into wrap, so it must not be dereferenced
    // afterwards.
    const AudioReader* opened = source.get();
    auto reader = ResamplingReader::wrap(std::move(source), 44100);
    // At the target rate wrap hands back the very reader it was given; at other rates it puts a
    // new one around it.
    EXPECT_EQ(reader.get() == opened, rate == 44100);
    EXPECT_EQ(reader->format().sampleRate, 44100);
    EXPECT_EQ(reader->fileFormat().sampleRate, rate);
    // Adding half the divisor rounds to nearest: 28,007 frames at 8 kHz come to 154,388.59 and so
    // to 154,389.
    const std::int64_t expected = (frames * 44100 + rate / 2) / rate;
    EXPECT_EQ(reader->lengthBytes(), expected * 2 * 4);
    const auto samples = readAll(*reader);
    ASSERT_EQ(std::ssize(samples), expected * 2);
    double worst = 0;
    // Leaves out 0.1 s at each end, where the resampler lacks signal on one side. Everything
    // between is compared, so a click at a seam cannot slip through.
    for (std::int64_t i = 4410; i < expected - 4410; ++i) {
      const double ideal = 0.5 * std::sin(2 * M_PI * 1000.0 * double(i) / 44100);
      worst = std::max(worst, std::abs(samples[static_cast<std::size_t>(2 * i)] - ideal));
      // Both channels were written alike and must stay identical to the last bit.
      ASSERT_EQ(samples[static_cast<std::size_t>(2 * i)], samples[static_cast<std::size_t>(2 * i + 1)]);
    }
    EXPECT_LT(worst, 2e-3);

    auto again = ResamplingReader::wrap(SoundFileReader::open(file), 44100);
    std::vector<float> pieces;
    // 999 frames is an awkward size on purpose, so that reads end at odd places inside the
    // resampled segments.
    std::vector<float> piece(2 * 999);
    // Starts at 1 only to enter the loop; a read that returns 0 marks the end.
    for (std::int64_t got = 1; got > 0;) {
      got = again->read(piece);
      pieces.insert(pieces.end(), piece.begin(), piece.begin() + got);
    }
    // Exact equality: the size of the reads must not influence a single sample.
    EXPECT_EQ(pieces, samples);
  }
}

TEST_F(ResamplingReaderTest, RatesNoMusicHasAreRefusedNamingTheFile) {
  for (const int rate : {1, 3999, 768'001, 3'000'000}) {
    SCOPED_TRACE(rate);
    const auto file = writeTone("odd.wav", 100, 1, rate, SoundFileType::Wav16);
    try {
      ResamplingReader::wrap(SoundFileReader::open(file), 44100);
      // Reached only when nothing was thrown, so an accepted rate fails the test.
      ADD_FAILURE() << "opened";
    } catch (const AudioFileError& error) {
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("unsupported sample rate"), std::string::npos) << error.what();
    }
  }
}

using Mp3ReaderTest = AudioFolderTest;

TEST_F(Mp3ReaderTest, GaplessLengthIsExactAndFileAndMemoryDecodeAlike) {
  // An MP3 frame at this rate holds 1,152 samples per channel, so 88,323 fill 76 frames and part
  // of a 77th. The exact length comes back only if the encoder's delay and padding are trimmed.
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
  // The same bytes must decode identically from memory and from disk, so this is an exact
  // comparison.
  EXPECT_EQ(readAll(*fromMemory), samples);

  // The signal survives the codec: the middle of the decode is near the tone.
  const auto original = dojo::test::toneClip(frames, 2, 44100);
  double error = 0;
  for (std::size_t i = 10'000; i < 80'000; ++i) error += std::abs(samples[i] - original.samples[i]);
  // The mean error over the 70,000 samples summed above. An average suits a lossy codec better
  // than a worst case, and a decode shifted in time would still raise it.
  EXPECT_LT(error / 70'000, 0.02);
}

TEST_F(Mp3ReaderTest, Pcm16StreamMatchesTheFloatDecodeAndWritesAWavImage) {
  const auto file = writeTone("tone.mp3", 20'000, 1, 32000, SoundFileType::Mp3);
  const auto floats = readAll(*Mp3Reader::open(file));
  // Opens the file again because readAll has already consumed the first reader.
  const Pcm16Stream pcm = Mp3Reader::open(file)->toPcm16();
  EXPECT_EQ(pcm.format.bitsPerSample, 16);
  EXPECT_EQ(pcm.format.channels, 1);
  EXPECT_EQ(pcm.format.sampleRate, 32000);
  ASSERT_EQ(pcm.bytes.size(), floats.size() * 2);
  for (std::size_t i = 0; i < floats.size(); i += 997) {
    // Samples are stored low byte first, so the second byte is shifted up before the sign is
    // restored by the cast.
    const auto value = static_cast<std::int16_t>(pcm.bytes[2 * i] | (pcm.bytes[2 * i + 1] << 8));
    EXPECT_NEAR(value / 32768.0, floats[i], 1.0 / 32768) << i;
  }
  const auto wav = writeWav(pcm);
  // A plain WAV header takes 44 bytes, and the PCM bytes follow it unchanged.
  ASSERT_EQ(wav.size(), 44 + pcm.bytes.size());
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_TRUE(std::equal(pcm.bytes.begin(), pcm.bytes.end(), wav.begin() + 44));
}

TEST(PcmStreamTest, ConversionRoundsAndClampsToSixteenBits) {
  const float in[] = {0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.5f, std::nanf("")};
  // The scale is 32,768, so 0.5 gives 16,384, while 1.0 would give 32,768, one more than fits, and
  // is clamped to 32,767. NaN has no nearest value and becomes silence.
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
  // An empty file, one of random bytes and one that does not exist: each must be refused by both
  // readers.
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
  // There is no file to name here, but an empty buffer has to fail in the same way.
  EXPECT_THROW(Mp3Reader::openMemory({}, "nothing"), AudioFileError);
}

TEST_F(Mp3ReaderTest, ProbeChoosesTheDecoderByContentThenByExtension) {
  // Names and contents disagree in these two files, which shows that recognisable content
  // outweighs the extension.
  const auto wav = writeTone("really-a-wav.mp3", 1000, 1, 8000, SoundFileType::Wav16);
  const auto mp3 = writeTone("really-an-mp3.dat", 4000, 1, 8000, SoundFileType::Mp3);
  const auto ogg = writeTone("song.ogg", 4000, 1, 8000, SoundFileType::OggVorbis);
  const auto flac = writeTone("song.flac", 4000, 1, 8000, SoundFileType::Flac16);
  // Five bytes that match no format leave only the extension to go by. It counts in upper case
  // too, so this is taken for an MP3 while the same bytes in a .txt file are Unknown.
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
  // A folder exists but is no file to read, so it is reported just like a missing one.
  EXPECT_EQ(probeAudioFile(temp_.path()), AudioFileKind::Missing);
}

}  // namespace
}  // namespace dojo::platform
