// The loader in use for MP3 files: decodes through the platform's MP3 reader service.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "analysis/ReaderTrackLoader.h"

namespace dojo::platform {
class Mp3Reader;
}

namespace dojo::analysis {

class Mp3TrackLoader : public ReaderTrackLoader {
 public:
  Mp3TrackLoader();
  ~Mp3TrackLoader() override;

  // A reader of the loader's own, for callers that read a file piecemeal. Open throws
  // platform::AudioFileError; ReadSamples fills the whole buffer (silence past the end).
  void Open(const std::string& path);
  void ReadSamples(std::span<float> buffer);

 protected:
  std::unique_ptr<platform::AudioReader> OpenReader(const std::string& path) override;

 private:
  std::unique_ptr<platform::Mp3Reader> reader_;
};

}  // namespace dojo::analysis
