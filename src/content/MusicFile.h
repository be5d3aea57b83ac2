// A player's music file read into a clip, as the menus read picks: anything but a regular file
// is refused unopened (a FIFO or a device could block the game or never end), and a file that
// does not decode says why.
#pragma once

#include <memory>
#include <string>

namespace dojo::platform {
struct AudioClip;
}

namespace dojo::content {

// Why the path is no music file to open; empty when it is a regular file.
std::string notARegularFile(const std::string& path);

struct DecodedMusic {
  std::shared_ptr<platform::AudioClip> clip;  // null when it could not be read
  std::string error;
};

// Decodes the whole file (any thread).
DecodedMusic decodeMusicFile(const std::string& path);

}  // namespace dojo::content
