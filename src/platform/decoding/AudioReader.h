// A decoder opened on one audio file or stream, read front to back as interleaved floats in -1..1.
// Used by one thread at a time; disposing it (destruction) releases the decoder and the file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/decoding/AudioFormat.h"

namespace dojo::platform {

// Whom readRest hands the samples it decodes.
struct AudioPieces {
  // Interleaved samples from sample frame `at`, counted from where the rest began, decoded as
  // part `part`. Parts are decoded on several threads at once, the pieces of one part in order
  // on one thread at a time; a part found decoded wrongly is handed on again from its start, so
  // the last samples given for a frame are the right ones.
  std::function<void(std::size_t part, std::int64_t at, std::span<const float> samples)> decoded;
  // The samples of every frame before `frames` are final; it only grows.
  std::function<void(std::int64_t frames)> final;
  std::int64_t pieceFrames = 16384;  // sample frames a piece holds at most
  std::size_t threads = 0;           // at most this many at once; 0: the reader's own choice
};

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
  // Decodes the rest of the stream into `pieces` and returns the samples decoded: the same
  // samples as read() gives, on several threads where the format allows, in one piece
  // otherwise (as here). Throws AudioFileError when decoding fails.
  virtual std::int64_t readRest(const AudioPieces& pieces);
  // The file name or stream name messages refer to.
  virtual const std::string& sourceName() const = 0;
};

}  // namespace dojo::platform
