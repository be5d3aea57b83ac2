// The shape of decoded audio: sample width, channel count and rate.
#pragma once

namespace dojo::platform {

struct AudioFormat {
  int bitsPerSample = 0;
  int channels = 0;
  int sampleRate = 0;
};

}  // namespace dojo::platform
