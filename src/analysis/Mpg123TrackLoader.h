// An alternative MP3 loader that calls libmpg123 itself and decodes to signed 16-bit samples.
// Not used by the game's screens; scene wiring may choose it. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/TrackLoader.h"

namespace dojo::analysis {

class Mpg123TrackLoader {
 public:
  // The clip "myClip". Throws platform::AudioFileError naming the file when it cannot be opened
  // or holds no MP3 stream.
  ClipPtr Decode(const std::string& mPath);

  // Little-endian byte pairs to signed 16-bit values; an odd count logs "error" and gives {0}.
  static std::vector<std::int16_t> BytesToShorts(std::span<const std::uint8_t> buffer);
  static std::vector<float> ShortsToFloats(std::span<const std::int16_t> from);
  static std::vector<float> BytesToFloats(std::span<const std::uint8_t> bArray);
};

}  // namespace dojo::analysis
