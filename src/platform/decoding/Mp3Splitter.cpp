/*
 * Turns the frames a read covers into cut points at which separate decoders can start.
 * planMp3Split aims for evenly spaced cuts and moves each one later until cleanCut accepts its
 * surroundings; framesJoin does that check from the headers the request's callback returns. An
 * empty plan always carries its refusal.
 */
#include "platform/decoding/Mp3Splitter.h"

#include <algorithm>

#include "platform/decoding/Mp3FrameHeader.h"

namespace dojo::platform {

namespace {

// How far a cut may move from its even spot to find clean frames.
constexpr std::int64_t kSearchFrames = 8 * kMp3CutPhase;

// Frames [from, to) are valid headers of one version and rate, each ending where the next begins.
bool framesJoin(const Mp3SplitRequest& request, std::int64_t from, std::int64_t to) {
  const auto& offsets = *request.frameOffsets;
  std::optional<Mp3FrameHeader> first;
  for (std::int64_t i = from; i < to; ++i) {
    const auto word = request.headerAt(offsets[static_cast<std::size_t>(i)]);
    if (!word) return false;
    const auto header = Mp3FrameHeader::parse(*word);
    if (!header) return false;
    if (!first) first = header;
    if (header->version != first->version || header->sampleRate != first->sampleRate) return false;
    if (offsets[static_cast<std::size_t>(i)] + header->lengthBytes !=
        offsets[static_cast<std::size_t>(i + 1)])
      return false;
  }
  return true;
}

// For a cut at 328, frames 311 to 335 are checked: the 16 warm-up frames, one before them, and 8
// from the cut on. The upper bound stops at the last index entry because framesJoin also reads the
// offset after each frame.
bool cleanCut(const Mp3SplitRequest& request, std::int64_t cut) {
  const std::int64_t from = std::max<std::int64_t>(0, cut - kMp3WarmUpFrames - 1);
  const std::int64_t to = std::min<std::int64_t>(cut + kMp3CutPhase, std::ssize(*request.frameOffsets) - 1);
  return to > cut && framesJoin(request, from, to);
}

}  // namespace

Mp3SplitPlan planMp3Split(const Mp3SplitRequest& request) {
  Mp3SplitPlan plan;
  if (request.frameOffsets == nullptr || request.frameOffsets->empty()) {
    plan.refusal = "no index of its frames";
    return plan;
  }
  const std::int64_t frames = std::ssize(*request.frameOffsets);
  const std::int64_t first = std::clamp<std::int64_t>(request.firstFrame, 0, frames);
  const std::int64_t end = std::clamp<std::int64_t>(request.endFrame, first, frames);
  const auto wanted = static_cast<std::int64_t>(std::min<std::size_t>(
      request.segments, static_cast<std::size_t>((end - first) / kMp3MinSegmentFrames)));
  if (wanted < 2) {
    plan.refusal = "too short to split";
    return plan;
  }
  std::int64_t previous = first;
  for (std::int64_t s = 1; s < wanted; ++s) {
    // With frames 0 to 1000 and three segments, the even spots 333 and 666 round down to 328 and
    // 664. If no shift finds a clean cut, that boundary is dropped and its neighbours merge into
    // one longer segment.
    const std::int64_t even = (first + (end - first) * s / wanted) / kMp3CutPhase * kMp3CutPhase;
    for (std::int64_t shift = 0; shift <= kSearchFrames; shift += kMp3CutPhase) {
      const std::int64_t cut = even + shift;
      if (cut - previous < kMp3MinSegmentFrames || end - cut < kMp3MinSegmentFrames) continue;
      if (!cleanCut(request, cut)) continue;
      plan.cuts.push_back(cut);
      previous = cut;
      break;
    }
  }
  if (plan.cuts.empty()) plan.refusal = "no clean frames to cut at";
  return plan;
}

}  // namespace dojo::platform
