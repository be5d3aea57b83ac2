/*
 * Encodes a tone to MP3, decodes it by two routes and compares each with the clip from
 * Mp3TrackLoader, which serves as the reference. The byte-level conversions of the mpg123 route
 * are also checked directly. Log capture has to be running before the call whose message is looked
 * up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/Mp3ClipConverter.h"
#include "analysis/Mp3TrackLoader.h"
#include "analysis/Mpg123TrackLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/helpers/Log.h"
#include "support/AudioFixtures.h"

namespace dojo::analysis {
namespace {

using Mp3DecodersTest = test::AudioFolderTest;
// 88,521 frames are 76 MP3 frames of 1,152 samples plus 969, so an exact frame count also shows
// that the padding of the last MP3 frame is not counted.
constexpr std::int64_t kFrames = 44'100 * 2 + 321;

TEST_F(Mp3DecodersTest, ConverterGivesTheLeftChannelAsAMonoTestSound) {
  const auto file = writeTone("stereo.mp3", kFrames, 2, 44100, platform::SoundFileType::Mp3);
  const ClipPtr reference = Mp3TrackLoader().Load(file.string());
  platform::log::startCapture();
  const ClipPtr clip = Mp3ClipConverter::FromMp3Data(test::readBytes(file));
  platform::log::stopCapture();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "testSound");
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->sampleRate, 44100);
  ASSERT_EQ(clip->frames, kFrames);
  // The reference is interleaved stereo, so its entry 2i is the left sample of frame i. The step
  // of 101 samples the whole clip without comparing each frame.
  for (std::int64_t i = 0; i < kFrames; i += 101) {
    ASSERT_NEAR(clip->samples[i], reference->samples[2 * i], 1.0 / 32768) << i;
  }
  EXPECT_TRUE(platform::log::capturedContains("[WAV: LeftChannel=float[" + std::to_string(kFrames) +
                                              "], RightChannel=float[" + std::to_string(kFrames) +
                                              "], ChannelCount=2, SampleCount=" + std::to_string(kFrames) +
                                              ", Frequency=44100]"));
  EXPECT_THROW(Mp3ClipConverter::FromMp3Data(test::randomBytes(5000, 3)), platform::AudioFileError);
}

TEST_F(Mp3DecodersTest, Mpg123LoaderDecodesSixteenBitSamplesOfTheWholeFile) {
  const auto file = writeTone("stereo.mp3", kFrames, 2, 44100, platform::SoundFileType::Mp3);
  const ClipPtr reference = Mp3TrackLoader().Load(file.string());
  const ClipPtr clip = Mpg123TrackLoader().Decode(file.string());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "myClip");
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, 44100);
  ASSERT_EQ(clip->frames, kFrames);
  double worst = 0;
  for (std::size_t i = 0; i < clip->samples.size(); ++i) {
    worst = std::max(worst, double(std::abs(clip->samples[i] - reference->samples[i])));
  }
  // Allows one 16-bit step between the decoded shorts and the reference, plus a little for float
  // rounding.
  EXPECT_LE(worst, 1.0 / 32768 + 1e-6);
  EXPECT_THROW(Mpg123TrackLoader().Decode(path("missing.mp3").string()), platform::AudioFileError);
}

TEST(Mpg123Conversions, BytePairsBecomeScaledShorts) {
  // Pairs are little-endian: 0x00, 0x80 reads as 0x8000, or -32768, and dividing by 32768 gives
  // exactly -1.0. The largest short, 32767, therefore stays just below 1.0.
  const std::vector<std::uint8_t> bytes = {0x00, 0x80, 0xff, 0x7f, 0x00, 0x40, 0xff, 0xff};
  EXPECT_EQ(Mpg123TrackLoader::BytesToShorts(bytes), (std::vector<std::int16_t>{-32768, 32767, 16384, -1}));
  EXPECT_EQ(Mpg123TrackLoader::BytesToFloats(bytes),
            (std::vector<float>{-1.0f, 32767.0f / 32768, 0.5f, -1.0f / 32768}));
  platform::log::startCapture();
  const std::vector<std::uint8_t> odd = {1, 2, 3};
  // An odd byte count is logged as an error and yields 3 / 2 = 1 short left at zero, not the value
  // of the first pair.
  EXPECT_EQ(Mpg123TrackLoader::BytesToShorts(odd), std::vector<std::int16_t>{0});
  platform::log::stopCapture();
  EXPECT_TRUE(platform::log::capturedContains("error"));
}

}  // namespace
}  // namespace dojo::analysis
