// A track loader that decodes through one of the platform's audio readers; the concrete loaders
// only say which reader opens a path. Main thread only, like every TrackLoader.
#pragma once

#include <memory>
#include <string>

#include "analysis/TrackLoader.h"

namespace dojo::platform {
class AudioReader;
}

namespace dojo::analysis {

class ReaderTrackLoader : public TrackLoader {
 public:
  // Frames per progressive chunk: 0.1 s at 44.1 kHz.
  static constexpr int kChunkFrames = 4410;

  // Longer tracks are refused with an error rather than decoded into gigabytes of memory.
  double maxTrackSeconds() const { return maxTrackSeconds_; }
  void setMaxTrackSeconds(double seconds) { maxTrackSeconds_ = seconds; }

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
};

}  // namespace dojo::analysis
