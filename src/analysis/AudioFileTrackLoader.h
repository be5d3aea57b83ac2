// Loads any music file a player may pick: MP3 through the MP3 reader, WAV, FLAC and Ogg through the
// sound-file reader, chosen per file by its content (its extension when the content says nothing).
#pragma once

#include "analysis/ReaderTrackLoader.h"

namespace dojo::analysis {

class AudioFileTrackLoader : public ReaderTrackLoader {
 protected:
  std::unique_ptr<platform::AudioReader> OpenReader(const std::string& path) override;
};

}  // namespace dojo::analysis
