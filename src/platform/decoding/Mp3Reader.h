// The MP3 reader service: decodes an MP3 file or in-memory stream to interleaved floats.
// Gapless decoding is on and the whole stream is scanned at open, so the length is exact.
// A long read of a layer III stream is decoded in segments on several cores at once; the samples
// are bit for bit those of one decode from the start (Mp3Splitter says why), and a stream that
// cannot be cut safely is decoded in one piece.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/decoding/AudioReader.h"
#include "platform/decoding/PcmStream.h"

namespace dojo::platform {

// How the last long read was decoded.
struct Mp3ReadReport {
  std::size_t segments = 1;  // 1: in one piece
  std::string oneWhy;        // why it was not cut (or why a cut was undone), empty otherwise
};

class Mp3Reader final : public AudioReader {
 public:
  // Both throw AudioFileError when the data cannot be opened or holds no MP3 stream.
  static std::unique_ptr<Mp3Reader> open(const std::filesystem::path& path);
  static std::unique_ptr<Mp3Reader> openMemory(std::vector<std::uint8_t> bytes, std::string name);
  ~Mp3Reader() override;

  AudioFormat format() const override;
  std::int64_t lengthBytes() const override;
  std::int64_t read(std::span<float> out) override;
  // Cut in segments as a long read is, each segment decoded in pieces on its own thread.
  std::int64_t readRest(const AudioPieces& pieces) override;
  const std::string& sourceName() const override;

  // At most this many segments a long read is cut into (0: one per hardware thread; 1: never cut).
  void setSegments(std::size_t count);
  const Mp3ReadReport& lastRead() const;

  // Decodes the rest of the stream as plain 16-bit PCM.
  Pcm16Stream toPcm16();

  struct Impl;

 private:
  explicit Mp3Reader(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dojo::platform
