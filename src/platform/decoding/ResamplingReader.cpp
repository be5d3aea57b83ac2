#include "platform/decoding/ResamplingReader.h"

#include <soxr.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/decoding/AudioFileError.h"

namespace dojo::platform {

namespace {

constexpr std::size_t kBlockFrames = 8192;  // source frames handed to the resampler at a time

}  // namespace

struct ResamplingReader::Impl {
  std::unique_ptr<AudioReader> source;
  soxr_t resampler = nullptr;
  AudioFormat format;
  std::int64_t lengthFrames = 0;  // output frames promised
  std::int64_t delivered = 0;     // output frames handed out so far
  std::vector<float> input;       // one block of source samples
  std::size_t inputUsed = 0;      // frames of the block the resampler has taken
  std::size_t inputHave = 0;      // frames in the block
  bool sourceEnded = false;
  bool drained = false;  // the resampler has given everything it had after the end of input

  ~Impl() {
    if (resampler != nullptr) soxr_delete(resampler);
  }

  std::size_t channels() const { return static_cast<std::size_t>(format.channels); }

  std::int64_t read(std::span<float> out) {
    const std::int64_t wanted =
        std::min<std::int64_t>(static_cast<std::int64_t>(out.size() / channels()), lengthFrames - delivered);
    std::int64_t filled = 0;
    while (filled < wanted && !drained) {
      if (inputUsed == inputHave && !sourceEnded) {
        const std::int64_t got = source->read(input);
        inputUsed = 0;
        inputHave = static_cast<std::size_t>(std::max<std::int64_t>(got, 0)) / channels();
        sourceEnded = inputHave * channels() < input.size();
      }
      // A null input tells the resampler that no more is coming, so it gives out its tail.
      const bool flushing = inputUsed == inputHave;
      const float* in = flushing ? nullptr : input.data() + inputUsed * channels();
      std::size_t taken = 0;
      std::size_t given = 0;
      const soxr_error_t error =
          soxr_process(resampler, in, inputHave - inputUsed, &taken, out.data() + filled * format.channels,
                       static_cast<std::size_t>(wanted - filled), &given);
      if (error != nullptr)
        throw AudioFileError(source->sourceName(), std::string("resampling failed: ") + error);
      inputUsed += taken;
      filled += static_cast<std::int64_t>(given);
      if (flushing && given == 0) drained = true;
    }
    // The promised length holds even when the resampler's tail came out a frame short.
    if (drained && filled < wanted) {
      std::fill(out.begin() + filled * format.channels, out.begin() + wanted * format.channels, 0.0f);
      filled = wanted;
    }
    delivered += filled;
    return filled * format.channels;
  }
};

ResamplingReader::ResamplingReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ResamplingReader::~ResamplingReader() = default;

std::unique_ptr<AudioReader> ResamplingReader::wrap(std::unique_ptr<AudioReader> source, int rate) {
  const AudioFormat from = source->format();
  if (from.sampleRate == rate) return source;
  if (from.sampleRate < kMinRate || from.sampleRate > kMaxRate) {
    throw AudioFileError(source->sourceName(), "unsupported sample rate " + std::to_string(from.sampleRate) +
                                                   " Hz (from " + std::to_string(kMinRate) + " to " +
                                                   std::to_string(kMaxRate) + " Hz are read)");
  }
  if (from.channels < 1 || from.bitsPerSample != 32)
    throw AudioFileError(source->sourceName(), "no channels");
  auto impl = std::make_unique<Impl>();
  impl->format = AudioFormat{32, from.channels, rate};
  const std::int64_t sourceFrames = source->lengthBytes() / 4 / from.channels;
  // Rounded to the nearest frame in integers: the same length on every machine.
  impl->lengthFrames = (sourceFrames * rate + from.sampleRate / 2) / from.sampleRate;
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  // One thread: the same samples on every run.
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  impl->resampler = soxr_create(from.sampleRate, rate, static_cast<unsigned>(from.channels), &error, &io,
                                &quality, &runtime);
  if (impl->resampler == nullptr || error != nullptr) {
    throw AudioFileError(source->sourceName(),
                         std::string("cannot resample: ") + (error != nullptr ? error : "no resampler"));
  }
  impl->input.resize(kBlockFrames * static_cast<std::size_t>(from.channels));
  impl->source = std::move(source);
  return std::unique_ptr<AudioReader>(new ResamplingReader(std::move(impl)));
}

AudioFormat ResamplingReader::format() const { return impl_->format; }
AudioFormat ResamplingReader::fileFormat() const { return impl_->source->fileFormat(); }
std::int64_t ResamplingReader::lengthBytes() const {
  return impl_->lengthFrames * impl_->format.channels * std::int64_t{sizeof(float)};
}
std::int64_t ResamplingReader::read(std::span<float> out) { return impl_->read(out); }
const std::string& ResamplingReader::sourceName() const { return impl_->source->sourceName(); }

}  // namespace dojo::platform
