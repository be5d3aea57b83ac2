// Broken and hostile files through the loader a player's music folder goes through: each ends in
// a clean clip or an error that names the file, for both the full and the progressive load.
#include <gtest/gtest.h>

#include <functional>

#include "analysis/AudioFileTrackLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/helpers/Log.h"
#include "support/AudioFixtures.h"

namespace dojo::analysis {
namespace {

using platform::SoundFileType;

enum class Outcome { Error, Clip };

// One broken or unusual file with the outcome expected from each way of loading. The file is made
// by a function because the table is static, while the folder it goes into exists only during a
// test. The two outcomes are separate since a very short clip loads in full but not progressively.
struct BadCase {
  const char* name;
  std::function<std::filesystem::path(test::AudioFolderTest&)> make;
  Outcome load;
  std::int64_t frames;  // for a clip: its expected length; -1: shorter than the intact file's
  Outcome progressive;
  const char* reason;  // part of the error message, for errors
};

// GoogleTest calls this to describe the parameter; without it the raw bytes of the struct would be
// printed.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// The using declarations make path and writeTone public here, so that the free helper and the
// lambdas of the table can call them.
class BadInputTest : public test::AudioFolderTest, public ::testing::WithParamInterface<BadCase> {
 public:
  using test::AudioFolderTest::path;
  using test::AudioFolderTest::writeTone;
};

// Writes v with its lowest byte first, as WAV headers store numbers: 0x7ffffff0 becomes f0 ff ff
// 7f. The four bytes from at on must already exist.
void patch32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Writes an intact tone at 44100 Hz, changes its bytes in memory and stores them under the same
// name, so everything but the damage is a proper file of that type.
std::filesystem::path damaged(test::AudioFolderTest& t, const char* name, std::int64_t frames, int channels,
                              SoundFileType type,
                              const std::function<void(std::vector<std::uint8_t>&)>& damage) {
  // The cast holds because the tests pass their own BadInputTest object to make.
  auto& fixture = static_cast<BadInputTest&>(t);
  const auto file = fixture.writeTone(name, frames, channels, 44100, type);
  auto bytes = test::readBytes(file);
  damage(bytes);
  test::writeBytes(file, bytes);
  return file;
}

const BadCase kCases[] = {
    {"TruncatedMp3",
     [](test::AudioFolderTest& t) {
       // Keeps 40 percent of the bytes. The exact number of decoded frames is left open by the -1;
       // a test of its own further down puts bounds on it.
       return damaged(t, "cut.mp3", 44'100 * 3, 2, SoundFileType::Mp3,
                      [](auto& b) { b.resize(b.size() * 2 / 5); });
     },
     Outcome::Clip, -1, Outcome::Clip, ""},
    {"Mp3CutInsideItsFirstFrame",
     [](test::AudioFolderTest& t) {
       return damaged(t, "stub.mp3", 44'100, 2, SoundFileType::Mp3, [](auto& b) { b.resize(100); });
     },
     Outcome::Error, 0, Outcome::Error, "stub.mp3"},
    {"RandomBytesNamedMp3",
     [](test::AudioFolderTest& t) {
       const auto file = static_cast<BadInputTest&>(t).path("noise.mp3");
       test::writeBytes(file, test::randomBytes(64'000, 11));
       return file;
     },
     Outcome::Error, 0, Outcome::Error, "noise.mp3"},
    {"EmptyMp3",
     [](test::AudioFolderTest& t) {
       const auto file = static_cast<BadInputTest&>(t).path("empty.mp3");
       test::writeBytes(file, {});
       return file;
     },
     Outcome::Error, 0, Outcome::Error, "empty.mp3"},
    {"EmptyWav",
     [](test::AudioFolderTest& t) {
       const auto file = static_cast<BadInputTest&>(t).path("empty.wav");
       test::writeBytes(file, {});
       return file;
     },
     Outcome::Error, 0, Outcome::Error, "empty.wav"},
    {"HalfSecondClip",
     [](test::AudioFolderTest& t) {
       // MP3 packs 1152 samples into a frame, and 22'050 is 19.14 of those. Getting exactly 22'050
       // back means the padding of the encoder has to be trimmed.
       return static_cast<BadInputTest&>(t).writeTone("half.mp3", 22'050, 2, 44100, SoundFileType::Mp3);
     },
     Outcome::Clip, 22'050, Outcome::Clip, ""},
    {"ShorterThanOneChunk",
     [](test::AudioFolderTest& t) {
       // 2'000 samples last 0.045 s, while a chunk of 0.1 s has 4'410. The full load accepts that,
       // the progressive one reports an error.
       return static_cast<BadInputTest&>(t).writeTone("blip.wav", 2'000, 1, 44100, SoundFileType::Wav16);
     },
     Outcome::Clip, 2'000, Outcome::Error, "shorter than one 0.1 s chunk"},
    {"WavDataSizeClaimsHours",
     [](test::AudioFolderTest& t) {
       return damaged(t, "lying.wav", 30'000, 2, SoundFileType::Wav16, [](auto& b) {
         // Offset 40 holds the size of the data chunk and offset 4 that of the whole RIFF.
         // 0x7ffffff0 bytes at 4 bytes per frame would be about 3.4 hours, yet the limit of one
         // minute must not apply, as only 30'000 frames are really there.
         patch32(b, 40, 0x7ffffff0u);
         patch32(b, 4, 0x7ffffff0u);
       });
     },
     Outcome::Clip, 30'000, Outcome::Clip, ""},
    {"WavWithZeroChannels",
     [](test::AudioFolderTest& t) {
       return damaged(t, "mute.wav", 30'000, 2, SoundFileType::Wav16, [](auto& b) {
         // Bytes 22 and 23 are the channel count of the format chunk, low byte first.
         b[22] = 0;
         b[23] = 0;
       });
     },
     Outcome::Error, 0, Outcome::Error, "mute.wav"},
    {"WavWithAbsurdChannelCount",
     [](test::AudioFolderTest& t) {
       return damaged(t, "many.wav", 30'000, 2, SoundFileType::Wav16, [](auto& b) {
         // 0x7fff, that is 32'767 channels.
         b[22] = 0xff;
         b[23] = 0x7f;
       });
     },
     Outcome::Error, 0, Outcome::Error, "many.wav"},
    {"FlacHeaderClaimsBillionsOfFrames",
     [](test::AudioFolderTest& t) {
       // STREAMINFO's 36-bit total sample count: the low nibble of byte 21 and bytes 22..25.
       return damaged(t, "lying.flac", 30'000, 1, SoundFileType::Flac16, [](auto& b) {
         // The upper half of this byte belongs to the sample size and has to stay. With all 36
         // bits set the header claims 68'719'476'735 frames; the byte order of patch32 does not
         // matter here, as all four bytes are the same.
         b[21] = static_cast<std::uint8_t>(b[21] | 0x0f);
         patch32(b, 22, 0xffffffffu);
       });
     },
     Outcome::Clip, 30'000, Outcome::Clip, ""},
    {"RandomBytesNamedWav",
     [](test::AudioFolderTest& t) {
       const auto file = static_cast<BadInputTest&>(t).path("noise.wav");
       test::writeBytes(file, test::randomBytes(64'000, 5));
       return file;
     },
     Outcome::Error, 0, Outcome::Error, "noise.wav"},
    {"UnknownFormat",
     [](test::AudioFolderTest& t) {
       const auto file = static_cast<BadInputTest&>(t).path("notes.txt");
       test::writeBytes(file, {'h', 'e', 'l', 'l', 'o'});
       return file;
     },
     Outcome::Error, 0, Outcome::Error, "not a known audio format"},
    {"EightChannelsAt192kHzDecodeToStereoAt44100",
     [](test::AudioFolderTest& t) {
       // 192'000 frames at 192 kHz last one second, which makes 44'100 frames after resampling.
       return static_cast<BadInputTest&>(t).writeTone("surround.flac", 192'000, 8, 192'000,
                                                      SoundFileType::Flac16);
     },
     Outcome::Clip, 44'100, Outcome::Clip, ""},
    {"LongerThanTheLimitAt96kHz",
     [](test::AudioFolderTest& t) {
       return static_cast<BadInputTest&>(t).writeTone("long96.flac", 96'000 * 61, 1, 96'000,
                                                      SoundFileType::Flac16);
     },
     Outcome::Error, 0, Outcome::Error, "longer than 1 minutes"},
    {"LongerThanTheLimit",
     [](test::AudioFolderTest& t) {
       // 61 s are 2'690'100 frames, while the limit of 60 s set in the test allows 2'646'000.
       return static_cast<BadInputTest&>(t).writeTone("long.flac", 44'100 * 61, 1, 44100,
                                                      SoundFileType::Flac16);
     },
     Outcome::Error, 0, Outcome::Error, "longer than 1 minutes"},
};

TEST_P(BadInputTest, EndsInACleanClipOrAnErrorNamingTheFile) {
  const BadCase& c = GetParam();
  const auto file = c.make(*this);
  AudioFileTrackLoader loader;
  // A limit of one minute keeps the overlong files small. The reason "longer than 1 minutes" in
  // the table depends on this value.
  loader.setMaxTrackSeconds(60);
  platform::log::startCapture();

  ClipPtr clip;
  std::string error;
  // The full load reports a bad file by throwing. Only AudioFileError is caught, so an exception
  // of another type fails the test.
  try {
    clip = loader.Load(file.string());
  } catch (const platform::AudioFileError& failure) {
    error = failure.what();
  }
  if (c.load == Outcome::Error) {
    EXPECT_EQ(clip, nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  } else {
    ASSERT_NE(clip, nullptr) << error;
    if (c.frames >= 0) {
      EXPECT_EQ(clip->frames, c.frames);
    }
    EXPECT_GT(clip->frames, 0);
    EXPECT_LE(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->samples.size(), static_cast<std::size_t>(clip->frames * clip->channels));
  }

  int ready = 0;
  std::vector<std::string> failures;
  // Both listeners are attached before BeginLoad, so an outcome reported at once is counted as
  // well.
  loader.onClipReady.subscribe([&](const ClipPtr&) { ++ready; });
  loader.onLoadFailed.subscribe([&](const std::string& message) { failures.push_back(message); });
  loader.BeginLoad(file.string(), 1);
  // Bounded, so a load that never ends shows up as a failed check below instead of a hanging test.
  for (int frame = 0; frame < 10'000 && loader.loading(); ++frame) loader.update(1.0 / 60);
  platform::log::stopCapture();
  EXPECT_FALSE(loader.loading());
  if (c.progressive == Outcome::Error) {
    EXPECT_EQ(ready, 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(file.string()), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find(c.reason), std::string::npos) << failures[0];
    // The message given to the listeners must also be in the log, word for word.
    EXPECT_TRUE(platform::log::capturedContains(failures[0]));
    EXPECT_EQ(loader.clip(), nullptr);
  } else {
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(failures.empty());
    ASSERT_NE(loader.clip(), nullptr);
    ASSERT_NE(clip, nullptr);
    // Loading in pieces must give exactly the samples of the full load, for a damaged file too.
    EXPECT_EQ(loader.clip()->samples, clip->samples);
  }
}

// This test gets no parameter, so it takes its case straight from the table: the truncated MP3 has
// to stay the first entry of kCases.
TEST_F(BadInputTest, TruncatedMp3IsShorterThanTheIntactFile) {
  const auto intact = writeTone("whole.mp3", 44'100 * 3, 2, 44100, SoundFileType::Mp3);
  const auto cut = kCases[0].make(*this);
  AudioFileTrackLoader loader;
  const ClipPtr whole = loader.Load(intact.string());
  const ClipPtr part = loader.Load(cut.string());
  ASSERT_NE(part, nullptr);
  // 40 percent of the bytes should give roughly 40 percent of the length, so a quarter and a half
  // leave room for the frame lost at the cut and for uneven bit rates.
  EXPECT_LT(part->frames, whole->frames * 1 / 2);
  EXPECT_GT(part->frames, whole->frames * 1 / 4);
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, BadInputTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dojo::analysis
