/*
 * Decodes the rest of a stream on the calling thread, refilling one buffer through read() until a
 * short read marks the end.
 */
#include "platform/decoding/AudioReader.h"

#include <algorithm>
#include <vector>

namespace dojo::platform {

std::int64_t AudioReader::readRest(const AudioPieces& pieces) {
  const auto channels = static_cast<std::int64_t>(std::max(format().channels, 1));
  std::vector<float> piece(
      static_cast<std::size_t>(std::max<std::int64_t>(pieces.pieceFrames, 1) * channels));
  std::int64_t done = 0;
  for (;;) {
    const std::int64_t got = read(piece);
    if (got > 0 && pieces.decoded)
      pieces.decoded(0, done / channels, std::span<const float>(piece).first(got));
    done += got;
    if (pieces.final) pieces.final(done / channels);
    // A stream that exactly fills its last piece needs one more read, which returns 0.
    if (got < std::ssize(piece)) return done;
  }
}

}  // namespace dojo::platform
