// The four-byte header of one MPEG audio layer III frame, read far enough to know how long the
// frame is: the splitter checks that frames follow each other without a gap around each cut.
#pragma once

#include <cstdint>
#include <optional>

namespace dojo::platform {

struct Mp3FrameHeader {
  int version = 0;  // 10: MPEG-1, 20: MPEG-2, 25: MPEG-2.5
  int sampleRate = 0;
  int bitrateKbps = 0;
  int lengthBytes = 0;  // the whole frame, header included

  // Nothing for anything but a layer III header with a listed bitrate (free format has none:
  // its frame length is not written anywhere) and sample rate.
  static std::optional<Mp3FrameHeader> parse(std::uint32_t header);
};

}  // namespace dojo::platform
