// Loads WAV, FLAC and Ogg files (and the other libsndfile containers) as tracks.
#pragma once

#include "analysis/ReaderTrackLoader.h"

namespace dojo::analysis {

class SoundFileTrackLoader : public ReaderTrackLoader {
 protected:
  std::unique_ptr<platform::AudioReader> OpenReader(const std::string& path) override;
};

}  // namespace dojo::analysis
