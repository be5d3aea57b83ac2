// Where a long read of a layer III stream may be cut so that segments decoded on their own join
// into exactly the samples of one decode from the start.
//
// A segment's decoder seeks to its first frame and warms up on the frames before it (the bit
// reservoir, the overlap of the transform and the filterbank's memory). The frames around a cut
// must follow each other without a gap (a damaged region there would be decoded differently
// after a fresh start). The synthesis window turns through 16 positions, 2 or 4 a frame, and its
// position changes how a sample's sum is rounded: a cut at a multiple of 8 frames warmed up on
// 16 frames mostly meets it where a decode from the start does, but the decoder skips warm-up
// frames whose bit reservoir it does not hold yet, so the reader checks each join against the
// previous segment's decoder, which runs on past its end, and retries other warm-ups.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dojo::platform {

struct Mp3SplitPlan {
  std::vector<std::int64_t> cuts;  // first MPEG frame of every segment after the first, ascending
  std::string refusal;             // why there are none, for the log
};

struct Mp3SplitRequest {
  const std::vector<std::int64_t>* frameOffsets = nullptr;  // byte offset of every frame
  std::int64_t firstFrame = 0;  // the frames the read covers: [firstFrame, endFrame)
  std::int64_t endFrame = 0;
  std::size_t segments = 1;
  // The four header bytes at a byte offset (big-endian), nothing where they cannot be read.
  std::function<std::optional<std::uint32_t>(std::int64_t)> headerAt;
};

inline constexpr std::int64_t kMp3CutPhase = 8;
inline constexpr std::int64_t kMp3WarmUpFrames = 16;
// No segment shorter than this: below it, opening and warming a decoder costs more than it saves.
inline constexpr std::int64_t kMp3MinSegmentFrames = 64;

Mp3SplitPlan planMp3Split(const Mp3SplitRequest& request);

}  // namespace dojo::platform
