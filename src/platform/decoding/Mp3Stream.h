// One libmpg123 decoder over an MP3 file or shared in-memory bytes, with the game's settings:
// float output, gapless trimming, a full frame index. The reader and its parallel segments each
// own one; opening a second one on the same source is how a segment decodes on its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/decoding/AudioFormat.h"

struct mpg123_handle_struct;  // libmpg123's decoder, kept out of this header

namespace dojo::platform {

// Where the MP3 bytes come from: a file (each stream opens its own descriptor) or memory
// shared by every stream opened on it.
struct Mp3Source {
  std::filesystem::path path;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::string name;  // what messages call it

  // The `count` bytes from `offset`, fewer at the end; empty when they cannot be read. A file is
  // read through `file` when given (kept open by the caller), else opened for the call.
  std::vector<std::uint8_t> readAt(std::int64_t offset, std::size_t count,
                                   std::ifstream* file = nullptr) const;
};

class Mp3Stream {
 public:
  // Throws AudioFileError when the source cannot be opened.
  explicit Mp3Stream(const Mp3Source& source);
  ~Mp3Stream();
  Mp3Stream(const Mp3Stream&) = delete;
  Mp3Stream& operator=(const Mp3Stream&) = delete;

  // Scans the whole stream (exact length, full index) and pins the output format. Throws
  // AudioFileError when it holds no MP3 stream of one or two channels.
  AudioFormat settle();
  // Decoded frames of the whole stream (after settle).
  std::int64_t lengthFrames() const;
  // Reads up to out.size() floats; fewer only at the end of the stream. Throws on a decoding error.
  std::int64_t read(std::span<float> out);
  // Takes the frame index, format and length of a settled stream on the same source, so this
  // one seeks without scanning.
  void adoptIndex(const std::vector<std::int64_t>& frameOffsets, AudioFormat format,
                  std::int64_t lengthFrames);
  // Moves to the start of MPEG frame `frame`, the decoder first warming up on the `warmUp`
  // frames before it, and returns the sample frame decoding goes on from; -1 when it cannot.
  std::int64_t seekToFrame(std::int64_t frame, int warmUp);
  // The MPEG frame the next read takes its samples from.
  std::int64_t currentFrame() const;
  // The byte offsets of every MPEG frame (empty unless the index holds each one), samples per
  // frame and the layer.
  std::vector<std::int64_t> frameOffsets() const;
  int samplesPerFrame() const;
  int layer() const;
  // The first input format seen on settle: what the reader promises for the whole stream.
  AudioFormat format() const { return format_; }

 private:
  struct MemoryCursor;
  [[noreturn]] void fail(const std::string& what) const;

  std::string name_;
  mpg123_handle_struct* handle_ = nullptr;
  std::unique_ptr<MemoryCursor> memory_;
  AudioFormat format_;
  std::int64_t lengthFrames_ = 0;
};

}  // namespace dojo::platform
