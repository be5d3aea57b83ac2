// The bands' sums of every analysis frame of a track (OnsetAnalysis::BandSum), computed while the
// track is decoded in parts (platform::AudioReader::readRest) instead of from a decoded clip: each
// part's pieces are mixed to mono and every spectrum window that lies wholly inside what that
// part decoded is reduced at once; the windows across the joins of the parts are reduced when
// the decode is done. Of the samples only a spectrum window's worth at each end of a part is
// kept, so a track of any length costs a few hundred kilobytes instead of a copy of its samples.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "analysis/OnsetType.h"
#include "analysis/SampleHash.h"
#include "platform/decoding/AudioReader.h"

namespace dojo::analysis {

class StreamedBands {
 public:
  // A track of sampleFrames frames of `channels` interleaved channels; sums of `bands`, in order.
  StreamedBands(std::int64_t sampleFrames, int channels, std::vector<OnsetBand> bands);
  ~StreamedBands();
  StreamedBands(const StreamedBands&) = delete;
  StreamedBands& operator=(const StreamedBands&) = delete;

  // What the reader hands its samples to (valid while this object lives), on at most `threads`
  // threads at once (0: the reader's choice).
  platform::AudioPieces pieces(std::size_t threads);
  // After the read: its first decodedFrames sample frames were decoded, the rest is silence.
  // Reduces the windows not reduced yet; then every frame's sums are final.
  void finish(std::int64_t decodedFrames);
  // After a read that failed: the sums stay as they are, finished() turns true. finish() ends so.
  void abandon();
  bool finished() const { return finished_.load(std::memory_order_acquire); }
  // Waits at most `most` for finished(); returns it.
  bool waitFinished(std::chrono::milliseconds most) const;

  int frames() const { return frames_; }
  // How far the decode has come, 0 to 1, from the frames reduced so far (for a progress bar).
  double progress() const;
  std::size_t bandCount() const { return bands_.size(); }
  // Frame f's sums, one a band; final once finished().
  std::span<const float> sums(int frame) const;
  // Once finish() has run: the SampleHash of the clip a whole decode would have made (its
  // samples, silence past what was decoded), for the analysis cache; none when a piece was only
  // partly overwritten by a later one, so its own samples' share is not known.
  std::optional<std::uint64_t> sampleHash() const { return sampleHash_; }

 private:
  struct Run;
  struct Piece {
    std::int64_t at = 0;
    std::int64_t end = 0;
    Run* run = nullptr;
    SampleHash hash;  // of its samples at their places
  };
  struct Span {
    std::int64_t start = 0;
    std::int64_t end = 0;
    const Run* run = nullptr;
  };

  void take(std::size_t part, std::int64_t at, std::span<const float> samples);
  void reduce(Run& run);
  void reduceFrame(int frame, std::span<const float> mono);
  std::vector<Span> finalSpans() const;
  float sampleAt(const std::vector<Span>& spans, std::int64_t at) const;
  std::optional<std::uint64_t> finalHash(const std::vector<Span>& spans) const;

  std::int64_t sampleFrames_;
  int channels_;
  std::vector<OnsetBand> bands_;
  int frames_;
  std::vector<float> sums_;  // frames_ x bands
  std::mutex mutex_;         // guards runs_ and pieces_
  std::vector<std::unique_ptr<Run>> runs_;
  std::vector<Piece> pieces_;  // every piece taken, in the order taken
  std::int64_t decodedFrames_ = 0;
  std::optional<std::uint64_t> sampleHash_;
  std::atomic<bool> finished_{false};
  std::atomic<std::int64_t> reduced_{0};  // frames reduced, those of a segment handed on again twice
  mutable std::mutex finishMutex_;
  mutable std::condition_variable finishedChanged_;
};

}  // namespace dojo::analysis
