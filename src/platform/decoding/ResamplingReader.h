// Reads another reader's stream at a fixed rate, resampled as it is read with libsoxr at high
// quality, so files at any rate give clips at the one rate the game plays and analyses. The
// stream is resampled in segments of about a second on all cores (see the .cpp for why the
// samples do not depend on the core count); a read holds at most a block of them.
#pragma once

#include <memory>

#include "platform/decoding/AudioReader.h"

namespace dojo::platform {

class ResamplingReader final : public AudioReader {
 public:
  // The source rates a stream may have; outside them a header is taken to be lying.
  static constexpr int kMinRate = 4'000;
  static constexpr int kMaxRate = 768'000;

  // The source itself when it is at `rate` already (its samples untouched), else a reader that
  // resamples it. Throws AudioFileError naming the source when its rate is outside
  // kMinRate..kMaxRate or the resampler cannot be made.
  static std::unique_ptr<AudioReader> wrap(std::unique_ptr<AudioReader> source, int rate);
  ~ResamplingReader() override;

  AudioFormat format() const override;
  AudioFormat fileFormat() const override;  // the source's
  // Exact: the source's frames × rate / source rate, rounded to the nearest frame (the
  // resampler's last output is cut or padded with silence to it).
  std::int64_t lengthBytes() const override;
  std::int64_t read(std::span<float> out) override;
  const std::string& sourceName() const override;

  struct Impl;

 private:
  explicit ResamplingReader(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dojo::platform
