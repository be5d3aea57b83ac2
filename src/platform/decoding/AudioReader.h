// A decoder opened on one audio file or stream, read front to back as interleaved floats in -1..1.
// Used by one thread at a time; disposing it (destruction) releases the decoder and the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/decoding/AudioFormat.h"

namespace dojo::platform {

class AudioReader {
 public:
  virtual ~AudioReader() = default;
  AudioReader() = default;
  AudioReader(const AudioReader&) = delete;
  AudioReader& operator=(const AudioReader&) = delete;

  // The float view's format: bitsPerSample is 32, one or two channels.
  virtual AudioFormat format() const = 0;
  // The channels and rate the file itself holds, before a down-mix or resampling.
  virtual AudioFormat fileFormat() const { return format(); }
  // The decoded length of the whole stream in bytes of the float view. Never taken blindly from
  // a header: it is either exact or bounded by what the file really holds.
  virtual std::int64_t lengthBytes() const = 0;
  // Fills `out` with the next interleaved samples and returns how many were written; fewer than
  // asked only at the end of the stream. Throws AudioFileError when decoding fails.
  virtual std::int64_t read(std::span<float> out) = 0;
  // The file name or stream name messages refer to.
  virtual const std::string& sourceName() const = 0;
};

}  // namespace dojo::platform
