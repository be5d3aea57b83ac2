// A long WAV or FLAC file read through readRest in segments on several cores gives the samples of
// a read from the start, bit for bit, wherever the segments fall; formats whose seek is not exact
// are read in one part, and a file shorter than it claims ends the read where its samples end.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "platform/decoding/AudioFileError.h"
#include "platform/decoding/SoundFileReader.h"
#include "platform/decoding/SoundFileWriter.h"
#include "support/AudioFixtures.h"

namespace dojo::platform {
namespace {

using dojo::test::AudioFolderTest;

struct Pieced {
  std::vector<float> samples;
  std::set<std::size_t> parts;
  std::int64_t returned = 0;
};

Pieced readInPieces(const std::filesystem::path& file, std::size_t threads, std::int64_t skipFrames = 0) {
  auto reader = SoundFileReader::open(file);
  const int channels = reader->format().channels;
  std::vector<float> skipped(static_cast<std::size_t>(skipFrames * channels));
  reader->read(skipped);
  Pieced out;
  out.samples.resize(static_cast<std::size_t>(reader->lengthBytes() / 4) - skipped.size());
  std::mutex mutex;
  AudioPieces pieces;
  pieces.threads = threads;
  pieces.pieceFrames = 5000;
  pieces.decoded = [&](std::size_t part, std::int64_t at, std::span<const float> piece) {
    const std::lock_guard lock(mutex);
    out.parts.insert(part);
    const auto from = static_cast<std::size_t>(at * channels);
    ASSERT_LE(from + piece.size(), out.samples.size());
    std::copy(piece.begin(), piece.end(), out.samples.begin() + static_cast<std::ptrdiff_t>(from));
  };
  out.returned = reader->readRest(pieces);
  // The reader goes on after the rest: nothing is left.
  std::vector<float> more(64);
  EXPECT_EQ(reader->read(more), 0);
  return out;
}

std::vector<float> readFromStart(const std::filesystem::path& file, std::int64_t skipFrames = 0) {
  auto reader = SoundFileReader::open(file);
  std::vector<float> samples(static_cast<std::size_t>(reader->lengthBytes() / 4));
  samples.resize(static_cast<std::size_t>(reader->read(samples)));
  samples.erase(samples.begin(), samples.begin() + skipFrames * reader->format().channels);
  return samples;
}

class SoundFileSegments : public AudioFolderTest {};

TEST_F(SoundFileSegments, SegmentsJoinToTheReadFromTheStartBitForBit) {
  struct Case {
    const char* name;
    SoundFileType type;
    int channels;
    double seconds;
    std::size_t threads;
    std::int64_t skipFrames;  // read before the rest
    bool inParts;
    double truncateTo = 0;  // of its bytes, when cut short after it was written
  };
  const Case cases[] = {
      {"wav stereo in 2", SoundFileType::Wav16, 2, 45, 2, 0, true},
      {"wav stereo in 7 after a first read", SoundFileType::Wav16, 2, 75, 7, 12345, true},
      {"wav of six channels mixed down", SoundFileType::Wav16, 6, 30, 3, 0, true},
      {"flac mono in 5", SoundFileType::Flac16, 1, 60, 5, 0, true},
      {"flac stereo in 3", SoundFileType::Flac16, 2, 40, 3, 777, true},
      {"ogg read in one part", SoundFileType::OggVorbis, 2, 30, 4, 0, false},
      {"too short to cut", SoundFileType::Wav16, 2, 8, 8, 0, false},
      {"flac cut short, its header still counting every frame", SoundFileType::Flac16, 2, 60, 6, 0, true,
       0.55},
      {"wav cut short", SoundFileType::Wav16, 2, 60, 6, 0, true, 0.55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* extension = c.type == SoundFileType::OggVorbis ? ".ogg"
                            : c.type == SoundFileType::Flac16  ? ".flac"
                                                               : ".wav";
    const auto file = writeTone(std::string(c.name) + extension, static_cast<std::int64_t>(c.seconds * 44100),
                                c.channels, 44100, c.type);
    if (c.truncateTo > 0)
      std::filesystem::resize_file(
          file,
          static_cast<std::uintmax_t>(static_cast<double>(std::filesystem::file_size(file)) * c.truncateTo));
    // Whatever a read from the start makes of a file cut short, a read in segments makes too.
    std::optional<std::vector<float>> expected;
    try {
      expected = readFromStart(file, c.skipFrames);
    } catch (const AudioFileError&) {
      EXPECT_GT(c.truncateTo, 0);
      EXPECT_THROW(readInPieces(file, c.threads, c.skipFrames), AudioFileError);
      continue;
    }
    const Pieced got = readInPieces(file, c.threads, c.skipFrames);
    EXPECT_EQ(got.returned, static_cast<std::int64_t>(expected->size()));
    ASSERT_GE(got.samples.size(), expected->size());
    EXPECT_EQ(std::memcmp(got.samples.data(), expected->data(), expected->size() * sizeof(float)), 0);
    if (c.truncateTo == 0) {
      EXPECT_EQ(got.parts.size() > 1, c.inParts) << got.parts.size() << " parts";
    }
  }
}

}  // namespace
}  // namespace dojo::platform
