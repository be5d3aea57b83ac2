// A player's music file read into a clip, as the menus read picks: anything but a regular file
// is refused unopened (a FIFO or a device could block the game or never end), and a file that
// does not decode says why, in English for the log and as a reason the menus can translate.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/helpers/Result.h"

namespace dojo::platform {
struct AudioClip;
}

namespace dojo::content {

// Why the path is no music file to open; none when it is a regular file.
std::optional<platform::Error> whyNotARegularFile(const std::string& path);

struct DecodedMusic {
  std::shared_ptr<platform::AudioClip> clip;  // null when it could not be read
  platform::Error error;                      // why not, when clip is null
};

// Decodes the whole file (any thread).
DecodedMusic decodeMusicFile(const std::string& path);

}  // namespace dojo::content
