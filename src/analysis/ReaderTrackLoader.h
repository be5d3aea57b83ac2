// A track loader that decodes through one of the platform's audio readers; the concrete loaders
// only say which reader opens a path. Every clip it makes has at most two channels (readers mix
// more down) at kTrackRate (files at other rates are resampled once, here), so the clip, its
// analysis, its cache and its playback share one rate. Main thread only, like every TrackLoader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "analysis/TrackLoader.h"
#include "platform/decoding/AudioFormat.h"

namespace dojo::platform {
class AudioReader;
struct AudioPieces;
}  // namespace dojo::platform

namespace dojo::analysis {

class ReaderTrackLoader : public TrackLoader {
 public:
  // The rate of every clip: the analysis frame of 1,470 samples is 1/30 s at it.
  static constexpr int kTrackRate = 44100;
  // Frames per progressive chunk: 0.1 s.
  static constexpr int kChunkFrames = 4410;

  ReaderTrackLoader();
  ~ReaderTrackLoader() override;

  // Longer tracks are refused with an error rather than decoded into gigabytes of memory. The
  // limit counts frames at kTrackRate, and the decoded size (at most two channels of that many
  // frames) is checked against it before the clip is allocated.
  double maxTrackSeconds() const { return maxTrackSeconds_; }
  void setMaxTrackSeconds(double seconds) { maxTrackSeconds_ = seconds; }

  // The channels and rate of the file last opened, before any down-mix or resampling.
  const platform::AudioFormat& fileFormat() const { return fileFormat_; }

  // For analysis-only work that needs no playback: the clip in one channel, each piece mixed as
  // the analysis mixes its spectrum windows (SignalUtil::ToMono) as it is decoded, on several
  // cores where the format allows (AudioReader::readRest). It takes half the memory of a stereo
  // clip or less, and decodedHash() is the cache's hash of it, the same as of the full clip, so
  // the analysis cache stays shared with the game. None when the file holds no samples; throws
  // as Load does, and platform::AudioFileError when the decoding fails.
  ClipPtr DecodeMono(const std::string& path);
  std::uint64_t decodedHash() const { return decodedHash_; }
  // For work that takes the samples as they are decoded and keeps no cache (StreamedBands):
  // OpenForPieces opens as Open does but makes a clip of the track's length and format that
  // holds no samples; DecodeOpenedInto then hands the samples to `pieces`
  // (AudioReader::readRest, on several cores where the format allows) and returns the sample
  // frames decoded. It throws platform::AudioFileError when the decoding fails.
  ClipPtr OpenForPieces(const std::string& path);
  std::int64_t DecodeOpenedInto(const platform::AudioPieces& pieces);
  // Channels of the samples decoded (before a mono mix).
  int decodedChannels() const { return decodedChannels_; }

 protected:
  // Throws platform::AudioFileError when the path cannot be opened.
  virtual std::unique_ptr<platform::AudioReader> OpenReader(const std::string& path) = 0;

  ClipPtr Decode(const std::string& path) override;
  std::unique_ptr<Routine> LoadRoutine(const std::string& path) override;

 private:
  class ChunkedLoad;
  struct OpenedTrack;

  OpenedTrack openTrack(const std::string& path);

  double maxTrackSeconds_ = 3600.0;
  std::unique_ptr<OpenedTrack> opened_;
  int decodedChannels_ = 0;
  std::uint64_t decodedHash_ = 0;
  platform::AudioFormat fileFormat_;
};

}  // namespace dojo::analysis
