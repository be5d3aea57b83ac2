// Decodes WAV, FLAC, Ogg and the other container formats of libsndfile to interleaved floats.
// A file of more than two channels (up to 64) is read as stereo, mixed down as StereoDownMix says,
// with the file's channel map when it has one. Where a seek lands on the exact sample (plain PCM,
// FLAC), readRest decodes a long file in segments on several cores at once; other formats (Ogg,
// compressed WAV) are read front to back.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/decoding/AudioReader.h"

namespace dojo::platform {

class SoundFileReader final : public AudioReader {
 public:
  // Throws AudioFileError when the file is missing or not a sound file this reader understands.
  static std::unique_ptr<SoundFileReader> open(const std::filesystem::path& path);
  ~SoundFileReader() override;

  AudioFormat format() const override;
  std::int64_t lengthBytes() const override;
  std::int64_t read(std::span<float> out) override;
  std::int64_t readRest(const AudioPieces& pieces) override;
  const std::string& sourceName() const override;
  AudioFormat fileFormat() const override;

  struct Impl;

 private:
  explicit SoundFileReader(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dojo::platform
