// The hooks' way to a custom track: the CustomTracksMenu screen (its scene data, analyzer and
// library) made in the active scene of a headless engine, given a file through its own pick entry
// point, and run frame by frame until the track is prepared and stored, or refused.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "content/CustomTrackRecord.h"
#include "platform/storage/DataFolders.h"

namespace dojo::platform {
class Engine;
class Mixer;
}  // namespace dojo::platform

namespace dojo::content {
class CustomTracksScreen;
}

namespace dojo::app {

struct CustomTrackPreparation {
  content::CustomTracksScreen* screen = nullptr;  // in the active scene; null when it could not be made
  // 0 prepared; 2 not a regular file or not decodable; 1 refused (no beat, not stored, no scene data).
  int exitCode = 0;
  std::string error;
  std::optional<content::CustomTrackRecord> record;  // as stored, when prepared
};

// `frameSeconds` per engine frame; `progress` (may be empty) gets the analysis' share done. With
// `analysisOnly` (nothing will play the clip) the file is decoded to one mixed channel.
CustomTrackPreparation prepareCustomTrack(platform::Engine& engine, platform::Mixer& mixer,
                                          const platform::DataFolders& folders, const std::string& file,
                                          double frameSeconds,
                                          const std::function<void(float)>& progress = {},
                                          bool analysisOnly = false);

}  // namespace dojo::app
