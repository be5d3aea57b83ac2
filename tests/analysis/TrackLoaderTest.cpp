/*
 * Writes tone files in several formats and checks that the loaders turn them into clips at 44.1
 * kHz with the right length, channels and samples. Load decodes a file in one call and returns the
 * clip; BeginLoad decodes an initial block, after which update adds a chunk per call until
 * loading() turns false and onClipReady has handed the clip over. The progressive tests therefore
 * subscribe before BeginLoad, call update in a loop and take Load's result as the reference.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/AudioFileTrackLoader.h"
#include "analysis/Mp3TrackLoader.h"
#include "analysis/SoundFileTrackLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/helpers/Log.h"
#include "support/AudioFixtures.h"

namespace dojo::analysis {
namespace {

using platform::SoundFileType;
constexpr std::int64_t kChunk = ReaderTrackLoader::kChunkFrames;

struct FormatCase {
  SoundFileType type;
  const char* fileName;
  std::int64_t frames;
  int channels;
  int rate;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.fileName; }

class TrackLoaderFormatTest : public test::AudioFolderTest,
                              public ::testing::WithParamInterface<FormatCase> {};

// Every clip is at 44.1 kHz: files at other rates are resampled to it, their length rounded to
// the nearest frame at the new rate.
TEST_P(TrackLoaderFormatTest, LoadGivesTheFilesChannelsAndLengthAt44100Hz) {
  const auto& param = GetParam();
  const auto file = writeTone(param.fileName, param.frames, param.channels, param.rate, param.type);
  platform::log::startCapture();
  AudioFileTrackLoader loader;
  const ClipPtr clip = loader.Load(file.string());
  platform::log::stopCapture();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, file.stem().string());
  // Adding half the rate before dividing rounds to nearest: 50,000 frames at 48 kHz are 45,937.5
  // at 44.1 kHz and become 45,938.
  const std::int64_t frames = (param.frames * 44100 + param.rate / 2) / param.rate;
  EXPECT_EQ(clip->frames, frames);  // exact for MP3 too: gapless decoding
  EXPECT_EQ(clip->channels, param.channels);
  EXPECT_EQ(clip->sampleRate, 44100);
  EXPECT_EQ(clip->source, file.string());
  EXPECT_TRUE(platform::log::capturedContains("Samples length: " + std::to_string(frames * param.channels)));
  EXPECT_EQ(loader.clip(), nullptr);  // Load hands its result to the caller only
}

// Test names may hold only letters, digits and underscores, so the suffix is the file name without
// its extension.
INSTANTIATE_TEST_SUITE_P(
    Formats, TrackLoaderFormatTest,
    ::testing::Values(FormatCase{SoundFileType::Mp3, "stereo_mp3.mp3", 44'100 * 3 + 17, 2, 44100},
                      FormatCase{SoundFileType::Mp3, "mono_mp3.mp3", 24'000 * 2 + 5, 1, 24000},
                      FormatCase{SoundFileType::Wav16, "stereo_wav.wav", 50'000, 2, 48000},
                      FormatCase{SoundFileType::Flac16, "mono_flac.flac", 30'001, 1, 44100},
                      FormatCase{SoundFileType::OggVorbis, "stereo_ogg.ogg", 40'000, 2, 44100}),
    [](const auto& info) { return std::filesystem::path(info.param.fileName).stem().string(); });

// The number of leading frames that hold decoded (non-zero) audio.
std::int64_t filledFrames(const platform::AudioClip& clip) {
  // Counts up to the first exact zero, so it relies on the tone having none in its decoded part;
  // without a zero the whole clip counts as filled.
  const auto firstZero = std::find(clip.samples.begin(), clip.samples.end(), 0.0f);
  return (firstZero - clip.samples.begin()) / clip.channels;
}

// The initial length is in seconds, ten chunks to a second, and values below 1 count as 1: -3 and
// 0 give 10 chunks, 13 gives 130.
struct ProgressiveCase {
  int initialLength;
  std::int64_t initialChunks;
};

void PrintTo(const ProgressiveCase& c, std::ostream* os) { *os << "initialLength " << c.initialLength; }

class ProgressiveLoadTest : public test::AudioFolderTest,
                            public ::testing::WithParamInterface<ProgressiveCase> {};

// 12.34 s: 123 whole chunks and a tail of 0.04 s.
TEST_P(ProgressiveLoadTest, DecodesTheInitialBlockThenOneChunkPerFrameAndEqualsLoad) {
  const auto [initialLength, initialChunks] = GetParam();
  const std::int64_t frames = 544'194;
  const std::int64_t chunkCount = frames / kChunk;
  const auto file = writeTone("long.wav", frames, 2, 44100, SoundFileType::Wav16);
  SoundFileTrackLoader loader;
  int readyCalls = 0;
  loader.onClipReady.subscribe([&](const ClipPtr& clip) {
    ++readyCalls;
    EXPECT_EQ(clip, loader.clip());
  });
  loader.BeginLoad(file.string(), initialLength);
  ASSERT_NE(loader.clip(), nullptr);
  // The clip has its full length from the start; frames not yet decoded hold zeros, which is what
  // filledFrames looks for.
  EXPECT_EQ(loader.clip()->frames, frames);
  // A file that fits in the initial block is finished, tail and all, within BeginLoad.
  EXPECT_EQ(filledFrames(*loader.clip()), initialChunks >= chunkCount ? frames : initialChunks * kChunk);
  int updates = 0;
  while (loader.loading()) {
    loader.update(1.0 / 60);
    ++updates;
    // The last update adds the tail, after which the filled part is no whole number of chunks.
    // From 10 initial chunks, 113 updates reach chunk 123 and the 114th decodes the tail and ends
    // the load.
    if (loader.loading()) {
      EXPECT_EQ(filledFrames(*loader.clip()), std::min(initialChunks + updates, chunkCount) * kChunk);
    }
  }
  EXPECT_EQ(readyCalls, 1);
  // One frame per remaining chunk, then one more before the hand-over.
  EXPECT_EQ(updates, initialChunks >= chunkCount ? 0 : chunkCount - initialChunks + 1);
  // Load on the same loader leaves its progressive clip in place, so both can be compared.
  const ClipPtr full = loader.Load(file.string());
  EXPECT_EQ(loader.clip()->samples, full->samples);  // the tail after the last chunk is decoded too
}

INSTANTIATE_TEST_SUITE_P(InitialLengths, ProgressiveLoadTest,
                         ::testing::Values(ProgressiveCase{0, 10}, ProgressiveCase{1, 10},
                                           ProgressiveCase{-3, 10}, ProgressiveCase{2, 20},
                                           ProgressiveCase{10, 100}, ProgressiveCase{13, 130}));

using TrackLoaderTest = test::AudioFolderTest;

TEST_F(TrackLoaderTest, ProgressiveMp3DeliversTheSamplesOfLoad) {
  const auto file = writeTone("song.mp3", 44'100 * 3 + 999, 2, 44100, SoundFileType::Mp3);
  Mp3TrackLoader loader;
  ClipPtr ready;
  loader.onClipReady.subscribe([&](const ClipPtr& clip) { ready = clip; });
  loader.BeginLoad(file.string(), 1);
  while (loader.loading()) loader.update(1.0 / 60);
  ASSERT_NE(ready, nullptr);
  const ClipPtr full = loader.Load(file.string());
  EXPECT_EQ(ready->frames, 44'100 * 3 + 999);
  EXPECT_EQ(ready->samples, full->samples);
}

TEST_F(TrackLoaderTest, SecondBeginLoadStopsTheFirstAndRetiresItsClipAfterTwoSeconds) {
  const auto first = writeTone("first.wav", 44'100 * 3, 1, 44100, SoundFileType::Wav16);
  const auto second = writeTone("second.wav", 44'100 * 2, 1, 44100, SoundFileType::Wav16);
  SoundFileTrackLoader loader;
  std::vector<std::string> ready;
  loader.onClipReady.subscribe([&](const ClipPtr& clip) { ready.push_back(clip->name); });
  loader.BeginLoad(first.string(), 1);
  // Leaves the first file, 30 chunks long, unfinished when it is replaced; this half second does
  // not count towards its retirement.
  loader.update(0.5);
  std::weak_ptr<platform::AudioClip> firstClip = loader.clip();
  loader.BeginLoad(second.string(), 1);
  EXPECT_EQ(loader.clip()->name, "second");
  // The second file's 20 chunks, 10 of them decoded at once, are done within these updates, so
  // update goes on timing the old clip after the load has ended.
  for (int frame = 0; frame < 19; ++frame) loader.update(0.1);  // 1.9 s
  EXPECT_FALSE(firstClip.expired());
  loader.update(0.1);
  EXPECT_TRUE(firstClip.expired());
  while (loader.loading()) loader.update(0.1);
  EXPECT_EQ(ready, std::vector<std::string>{"second"});
}

TEST_F(TrackLoaderTest, BaseLoaderDecodesNothing) {
  TrackLoader loader;
  int ready = 0;
  loader.onClipReady.subscribe([&](const ClipPtr&) { ++ready; });
  EXPECT_EQ(loader.Load("anything.mp3"), nullptr);
  loader.BeginLoad("anything.mp3", 5);
  EXPECT_EQ(loader.initialLength(), 5);
  // Loading is reported until the first update, which ends it without a clip and so without the
  // event.
  EXPECT_TRUE(loader.loading());
  loader.update(1.0 / 60);
  EXPECT_FALSE(loader.loading());
  EXPECT_EQ(ready, 0);
}

TEST_F(TrackLoaderTest, AHandlerMayStartTheNextLoadFromOnClipReady) {
  const auto first = writeTone("first.wav", kChunk * 3, 1, 44100, SoundFileType::Wav16);
  const auto second = writeTone("second.wav", kChunk * 25, 1, 44100, SoundFileType::Wav16);
  SoundFileTrackLoader loader;
  std::vector<std::string> ready;
  loader.onClipReady.subscribe([&](const ClipPtr& clip) {
    ready.push_back(clip->name);
    // The name check stops the second clip from starting itself again without end.
    if (clip->name == "first") loader.BeginLoad(second.string(), 1);
  });
  loader.BeginLoad(first.string(), 1);  // fits in the initial block: ready at once
  // The handler ran inside the outer BeginLoad, which must leave the new load's state alone on its
  // way out. The second file has 25 chunks, more than the initial 10, so it is still loading.
  EXPECT_TRUE(loader.loading());
  while (loader.loading()) loader.update(0.1);
  EXPECT_EQ(ready, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TrackLoaderTest, Mp3LoaderReadsItsOwnReaderPiecemeal) {
  const auto file = writeTone("song.mp3", 10'000, 1, 44100, SoundFileType::Mp3);
  Mp3TrackLoader loader;
  const ClipPtr full = loader.Load(file.string());
  loader.Open(file.string());
  // The 10,000 frames are read as 4000 and then 6000 of the 8000 asked for. The second buffer
  // starts at 1 so that zeros past the end prove the loader wrote them.
  std::vector<float> head(4000), rest(8000, 1.0f);
  loader.ReadSamples(head);
  loader.ReadSamples(rest);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), full->samples.begin()));
  EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 6000, full->samples.begin() + 4000));
  EXPECT_TRUE(std::all_of(rest.begin() + 6000, rest.end(), [](float v) { return v == 0.0f; }));
}

}  // namespace
}  // namespace dojo::analysis
