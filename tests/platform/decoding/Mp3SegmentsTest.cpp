#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/decoding/Mp3FrameHeader.h"
#include "platform/decoding/Mp3Reader.h"
#include "platform/decoding/Mp3Splitter.h"
#include "support/Mp3Encoding.h"

namespace dojo::platform {
namespace {

std::vector<float> decodeAll(const std::vector<std::uint8_t>& mp3, std::size_t segments,
                             Mp3ReadReport* report = nullptr) {
  auto reader = Mp3Reader::openMemory(mp3, "fixture.mp3");
  reader->setSegments(segments);
  std::vector<float> samples(static_cast<std::size_t>(reader->lengthBytes()) / sizeof(float));
  const auto got = reader->read(samples);
  EXPECT_EQ(got, static_cast<std::int64_t>(samples.size()));
  if (report != nullptr) *report = reader->lastRead();
  return samples;
}

// The same through readRest: every piece put where it belongs, whichever thread decoded it; the
// final frames only ever grow and end at the whole stream.
std::vector<float> decodeInPieces(const std::vector<std::uint8_t>& mp3, std::size_t segments,
                                  Mp3ReadReport* report = nullptr) {
  auto reader = Mp3Reader::openMemory(mp3, "fixture.mp3");
  reader->setSegments(segments);
  const int channels = reader->format().channels;
  std::vector<float> samples(static_cast<std::size_t>(reader->lengthBytes()) / sizeof(float));
  std::mutex mutex;
  std::int64_t final = 0;
  bool shrank = false;
  AudioPieces pieces;
  pieces.pieceFrames = 3000;
  pieces.decoded = [&](std::size_t, std::int64_t at, std::span<const float> piece) {
    const auto from = static_cast<std::size_t>(at * channels);
    ASSERT_LE(from + piece.size(), samples.size());
    std::copy(piece.begin(), piece.end(), samples.begin() + static_cast<std::ptrdiff_t>(from));
  };
  pieces.final = [&](std::int64_t frames) {
    const std::lock_guard lock(mutex);
    shrank = shrank || frames < final;
    final = frames;
  };
  EXPECT_EQ(reader->readRest(pieces), static_cast<std::int64_t>(samples.size()));
  EXPECT_FALSE(shrank);
  EXPECT_EQ(final * channels, static_cast<std::int64_t>(samples.size()));
  if (report != nullptr) *report = reader->lastRead();
  return samples;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

struct Case {
  const char* name;
  test::Mp3Encoding encoding;
  bool splits;  // long enough to be cut at all
};

// Rates of MPEG-1 and MPEG-2, mono and stereo, CBR and VBR, a low bitrate whose bit reservoir
// spans many frames, and a clip too short to cut.
const Case kCases[] = {
    {"cbr 44.1k stereo", {44100, 2, false, 128, 20}, true},
    {"vbr 44.1k stereo", {44100, 2, true, 0, 20}, true},
    {"cbr 48k mono", {48000, 1, false, 64, 12}, true},
    {"cbr 32k stereo 32 kbps", {32000, 2, false, 32, 12}, true},
    {"mpeg-2 22.05k stereo", {22050, 2, false, 32, 12}, true},
    {"mpeg-2 16k mono", {16000, 1, false, 24, 12}, true},
    {"very short", {44100, 2, false, 128, 0.3}, false},
};

TEST(Mp3Segments, JoinedSegmentsAreTheSequentialDecodeBitForBit) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto mp3 = test::encodeMp3(c.encoding);
    const auto sequential = decodeAll(mp3, 1);
    ASSERT_FALSE(sequential.empty());
    for (const std::size_t segments : {2u, 7u, 100000u}) {
      for (const auto decode : {decodeAll, decodeInPieces}) {
        SCOPED_TRACE(std::to_string(segments) +
                     (decode == decodeAll ? " segments, one read" : " segments, pieces"));
        Mp3ReadReport report;
        EXPECT_TRUE(sameBits(decode(mp3, segments, &report), sequential));
        if (c.splits) {
          EXPECT_GT(report.segments, 1u) << report.oneWhy;
          // A clean stream is never given up on: a join that fails is retried with other warm-ups.
          EXPECT_EQ(report.oneWhy.find("did not join"), std::string::npos) << report.oneWhy;
          EXPECT_LE(report.segments, segments);
        } else {
          EXPECT_EQ(report.segments, 1u);
        }
      }
    }
  }
}

TEST(Mp3Segments, ReadsInPiecesContinueExactlyAfterACutRead) {
  const auto mp3 = test::encodeMp3({44100, 2, false, 128, 20});
  const auto sequential = decodeAll(mp3, 1);
  auto reader = Mp3Reader::openMemory(mp3, "fixture.mp3");
  reader->setSegments(4);
  std::vector<float> joined(sequential.size());
  // A small read, a long cut one from an odd position, then the rest in small steps.
  std::size_t at = 0;
  for (const std::size_t size : {std::size_t{3000}, sequential.size() / 2}) {
    at += static_cast<std::size_t>(reader->read(std::span<float>(joined).subspan(at, size)));
  }
  EXPECT_GT(reader->lastRead().segments, 1u);
  while (at < joined.size()) {
    const auto got =
        reader->read(std::span<float>(joined).subspan(at, std::min<std::size_t>(4096, joined.size() - at)));
    if (got == 0) break;
    at += static_cast<std::size_t>(got);
  }
  EXPECT_EQ(at, sequential.size());
  EXPECT_TRUE(sameBits(joined, sequential));
}

TEST(Mp3Segments, ADamagedFrameDecodesAsSequentiallyWhereverTheCutsFall) {
  const auto clean = test::encodeMp3({44100, 2, false, 128, 20});
  // Garbage over a frame and a half at a third and inside the middle frame of the stream.
  for (const double where : {1.0 / 3, 0.5}) {
    SCOPED_TRACE(where);
    auto mp3 = clean;
    const auto from = static_cast<std::size_t>(mp3.size() * where);
    for (std::size_t i = 0; i < 600; ++i) mp3[from + i] = static_cast<std::uint8_t>(i * 37 + 11);
    const auto sequential = decodeAll(mp3, 1);
    for (const std::size_t segments : {2u, 3u, 7u}) {
      SCOPED_TRACE(segments);
      EXPECT_TRUE(sameBits(decodeAll(mp3, segments), sequential));
      EXPECT_TRUE(sameBits(decodeInPieces(mp3, segments), sequential));
    }
  }
}

TEST(Mp3Segments, FrameHeadersGiveLayerThreeFrameLengths) {
  struct Header {
    std::uint32_t word;
    int length;  // 0: refused
  };
  const Header headers[] = {
      {0xFFFB9264, 418},  // MPEG-1, 128 kbps, 44.1 kHz, padded
      {0xFFFB9044, 417},  // unpadded
      {0xFFF31844, 36},   // MPEG-2, 8 kbps, 16 kHz
      {0xFFFB0044, 0},    // free format: no length written
      {0xFFFDA044, 0},    // layer II
      {0x12345678, 0},    // no sync
      {0xFFFBF044, 0},    // bad bitrate index
  };
  for (const Header& h : headers) {
    SCOPED_TRACE(h.word);
    const auto parsed = Mp3FrameHeader::parse(h.word);
    EXPECT_EQ(parsed ? parsed->lengthBytes : 0, h.length);
  }
}

TEST(Mp3Segments, TheSplitterRefusesStreamsItCannotCutSafely) {
  std::vector<std::int64_t> offsets;
  for (int i = 0; i < 2000; ++i) offsets.push_back(1000 + 417 * i);
  Mp3SplitRequest request;
  request.frameOffsets = &offsets;
  request.endFrame = 2000;
  request.segments = 4;
  request.headerAt = [](std::int64_t) { return std::optional<std::uint32_t>(0xFFFB9044); };
  const auto plan = planMp3Split(request);
  ASSERT_EQ(plan.cuts.size(), 3u);
  for (const auto cut : plan.cuts) EXPECT_EQ(cut % kMp3CutPhase, 0);

  request.headerAt = [](std::int64_t) { return std::optional<std::uint32_t>(0xFFFB0044); };  // free format
  EXPECT_TRUE(planMp3Split(request).cuts.empty());
  std::vector<std::int64_t> none;
  request.frameOffsets = &none;
  EXPECT_EQ(planMp3Split(request).refusal, "no index of its frames");
}

}  // namespace
}  // namespace dojo::platform
