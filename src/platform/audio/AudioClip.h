// The engine's audio clip: a named block of interleaved float samples.
// Plain data; sources and the mixer read it, loaders and the synthesizer fill it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/SampleBuffer.h"

namespace dojo::platform {

struct AudioClip {
  std::string name;
  std::string source;  // the file it was decoded from (absolute); empty for made clips
  int channels = 0;
  int sampleRate = 0;
  std::int64_t frames = 0;  // samples per channel
  SampleBuffer samples;     // interleaved, frames * channels

  AudioClip() = default;
  AudioClip(std::string clipName, std::int64_t frameCount, int channelCount, int rate);

  double lengthSeconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }

  // Copy interleaved samples in, starting at a frame offset. Samples past the end are dropped.
  // Returns false (and changes nothing) for a negative or out-of-range offset.
  bool setData(std::span<const float> data, std::int64_t frameOffset);
  // Copy interleaved samples out, starting at a frame offset; what lies past the end is zero.
  bool getData(std::span<float> out, std::int64_t frameOffset) const;
};

}  // namespace dojo::platform
