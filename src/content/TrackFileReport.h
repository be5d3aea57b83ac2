// What the diagnostic load panel says of a music file: loaded whole as the game loads a pick,
// its length, and the rate and channels of the file itself; or why it cannot be loaded.
#pragma once

#include <string>

#include "platform/helpers/Reason.h"

namespace dojo::content {

struct TrackFileReport {
  bool loaded = false;
  double seconds = 0;
  int sampleRate = 0;       // of the file, before the game's resampling
  int channels = 0;         // of the file, before any mix-down
  std::string error;        // why not, when not loaded
  platform::Reason reason;  // the same for the player's language

  // A path that is not a regular file (a folder, a FIFO, a device) is refused unopened.
  static TrackFileReport of(const std::string& path);
  // "m:ss" of the length.
  std::string lengthText() const;
};

}  // namespace dojo::content
