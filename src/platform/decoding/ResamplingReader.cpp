#include "platform/decoding/ResamplingReader.h"

#include <soxr.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "platform/decoding/AudioFileError.h"
#include "platform/helpers/ParallelFor.h"

namespace dojo::platform {

namespace {

// One resampler over the whole stream runs on one core and would cost a long track more time
// than its analysis. The stream is cut into segments of about a second of output instead, each
// resampled on its own with a margin of source frames on both sides (more than the filter
// reaches), on all cores at once. A segment starts where a source frame and an output frame
// fall on the same instant, so its output is the whole stream's output to within float rounding,
// and the cut depends only on the two rates: the samples are the same whatever the core count.
struct Segmenting {
  std::int64_t unitIn = 1;     // source frames that last exactly as long as unitOut output frames
  std::int64_t unitOut = 1;    // output frames
  std::int64_t outFrames = 0;  // output frames of a segment (a whole number of units)
  std::int64_t inFrames = 0;   // source frames of a segment
  std::int64_t margin = 0;     // source frames fed on each side beyond the segment

  Segmenting(int from, int to) {
    const std::int64_t g = std::gcd(from, to);
    unitIn = from / g;
    unitOut = to / g;
    const std::int64_t units = (to + unitOut - 1) / unitOut;  // about a second of output
    outFrames = units * unitOut;
    inFrames = units * unitIn;
    // 50 ms of source: three times what the high-quality filter needs at any supported ratio.
    margin = ((from / 20 + unitIn - 1) / unitIn) * unitIn;
  }
};

}  // namespace

struct ResamplingReader::Impl {
  std::unique_ptr<AudioReader> source;
  AudioFormat from;
  AudioFormat format;
  Segmenting cut{1, 1};
  std::int64_t lengthFrames = 0;  // output frames promised
  std::int64_t delivered = 0;     // output frames handed out so far
  std::size_t segmentsPerBlock = 1;

  // Source frames [sourceStart, sourceStart + frames in `sourceFrames`) are held.
  std::vector<float> sourceFrames;
  std::int64_t sourceStart = 0;
  bool sourceEnded = false;

  // Segments resampled for reads of less than a segment; what of them is not yet handed out.
  std::vector<float> block;
  std::size_t blockUsed = 0;

  std::size_t channels() const { return static_cast<std::size_t>(format.channels); }
  std::int64_t sourceEnd() const {
    return sourceStart + static_cast<std::int64_t>(sourceFrames.size() / channels());
  }

  // Keeps the source frames from `first` on and reads until `last` (or the end of the source).
  void holdSource(std::int64_t first, std::int64_t last) {
    if (first > sourceStart) {
      const auto drop = static_cast<std::size_t>(std::min(first, sourceEnd()) - sourceStart) * channels();
      sourceFrames.erase(sourceFrames.begin(), sourceFrames.begin() + static_cast<std::ptrdiff_t>(drop));
      sourceStart += static_cast<std::int64_t>(drop / channels());
    }
    while (!sourceEnded && sourceEnd() < last) {
      const std::size_t had = sourceFrames.size();
      const std::size_t wanted = static_cast<std::size_t>(last - sourceEnd()) * channels();
      sourceFrames.resize(had + wanted);
      const std::int64_t got =
          std::max<std::int64_t>(0, source->read(std::span<float>(sourceFrames).subspan(had)));
      const std::size_t whole = static_cast<std::size_t>(got) / channels() * channels();
      sourceFrames.resize(had + whole);
      if (whole < wanted) sourceEnded = true;
    }
  }

  // Resamples source frames [first, last) into `out`, whose first frame is output frame `index`
  // of the run (negative: frames that the left margin adds are dropped); what the run does not
  // reach stays silent.
  void resample(std::int64_t first, std::int64_t last, std::int64_t index, std::span<float> out) const {
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    soxr_t resampler = soxr_create(from.sampleRate, format.sampleRate, static_cast<unsigned>(from.channels),
                                   &error, &io, &quality, &runtime);
    if (resampler == nullptr || error != nullptr) {
      if (resampler != nullptr) soxr_delete(resampler);
      throw AudioFileError(source->sourceName(),
                           std::string("cannot resample: ") + (error != nullptr ? error : "no resampler"));
    }
    const float* in = sourceFrames.data() + static_cast<std::size_t>(first - sourceStart) * channels();
    std::size_t inLeft = static_cast<std::size_t>(last - first);
    const std::size_t outFrames = out.size() / channels();
    std::vector<float> dropped(1024 * channels());
    for (;;) {
      // A null input tells the resampler that no more is coming, so it gives out its tail.
      const bool flushing = inLeft == 0;
      // The frames the margin adds go to a scratch buffer, the segment's own straight to `out`.
      float* to = index < 0 ? dropped.data() : out.data() + static_cast<std::size_t>(index) * channels();
      const std::size_t room = index < 0 ? static_cast<std::size_t>(std::min<std::int64_t>(-index, 1024))
                                         : outFrames - static_cast<std::size_t>(index);
      std::size_t taken = 0;
      std::size_t given = 0;
      error = soxr_process(resampler, flushing ? nullptr : in, inLeft, &taken, to, room, &given);
      if (error != nullptr) break;
      in += taken * channels();
      inLeft -= taken;
      index += static_cast<std::int64_t>(given);
      // Once the segment is full the rest of the run is not needed.
      if ((flushing && given == 0) || (index >= 0 && static_cast<std::size_t>(index) >= outFrames)) break;
    }
    soxr_delete(resampler);
    if (error != nullptr)
      throw AudioFileError(source->sourceName(), std::string("resampling failed: ") + error);
  }

  // Resamples `segments` segments from `firstSegment` on into `out` (their frames, the last one
  // cut at the end of the stream), on all cores.
  void resampleSegments(std::int64_t firstSegment, std::int64_t segments, std::span<float> out) {
    const std::int64_t inFirst = firstSegment * cut.inFrames;
    holdSource(std::max<std::int64_t>(0, inFirst - cut.margin),
               inFirst + segments * cut.inFrames + cut.margin);
    parallelFor(static_cast<std::size_t>(segments), 0, [&](std::size_t s) {
      const std::int64_t segment = firstSegment + static_cast<std::int64_t>(s);
      const std::int64_t start = segment * cut.inFrames;
      const std::int64_t first = std::clamp<std::int64_t>(start - cut.margin, sourceStart, sourceEnd());
      const std::int64_t last =
          std::clamp<std::int64_t>(start + cut.inFrames + cut.margin, first, sourceEnd());
      // Output frames of the source's frames before the segment, which the margin adds.
      const std::int64_t skip = (start - first) / cut.unitIn * cut.unitOut;
      const std::size_t at = s * static_cast<std::size_t>(cut.outFrames) * channels();
      if (at >= out.size()) return;
      const std::size_t count =
          std::min(static_cast<std::size_t>(cut.outFrames) * channels(), out.size() - at);
      std::fill_n(out.data() + at, count, 0.0f);
      resample(first, last, -skip, out.subspan(at, count));
    });
  }

  // The samples of `segments` segments from output frame `at` on, the last cut at the stream's end.
  std::size_t samplesOf(std::int64_t at, std::int64_t segments) const {
    return static_cast<std::size_t>(std::min(segments * cut.outFrames, lengthFrames - at)) * channels();
  }

  std::int64_t read(std::span<float> out) {
    std::size_t filled = 0;
    const std::size_t wanted =
        std::min<std::size_t>(out.size() / channels() * channels(),
                              static_cast<std::size_t>(lengthFrames - delivered) * channels());
    while (filled < wanted) {
      if (blockUsed < block.size()) {
        const std::size_t n = std::min(wanted - filled, block.size() - blockUsed);
        std::copy_n(block.data() + blockUsed, n, out.data() + filled);
        blockUsed += n;
        filled += n;
        continue;
      }
      // Here the stream stands at the start of a segment. Segments that fit the read whole are
      // resampled straight into it; the rest goes through the block.
      const std::int64_t at = delivered + static_cast<std::int64_t>(filled / channels());
      const std::int64_t segment = at / cut.outFrames;
      const auto framesLeft = static_cast<std::int64_t>((wanted - filled) / channels());
      const std::int64_t whole =
          std::min(static_cast<std::int64_t>(segmentsPerBlock),
                   at + framesLeft == lengthFrames ? (framesLeft + cut.outFrames - 1) / cut.outFrames
                                                   : framesLeft / cut.outFrames);
      if (whole > 0) {
        const std::size_t n = samplesOf(at, whole);
        resampleSegments(segment, whole, out.subspan(filled, n));
        filled += n;
        continue;
      }
      block.resize(samplesOf(at, static_cast<std::int64_t>(segmentsPerBlock)));
      blockUsed = 0;
      resampleSegments(segment, static_cast<std::int64_t>(segmentsPerBlock), block);
    }
    delivered += static_cast<std::int64_t>(filled / channels());
    return static_cast<std::int64_t>(filled);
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
  impl->from = from;
  impl->format = AudioFormat{32, from.channels, rate};
  impl->cut = Segmenting(from.sampleRate, rate);
  const std::int64_t sourceFrames = source->lengthBytes() / 4 / from.channels;
  // Rounded to the nearest frame in integers: the same length on every machine.
  impl->lengthFrames = (sourceFrames * rate + from.sampleRate / 2) / from.sampleRate;
  // How many segments are resampled at once changes only the speed, never the samples: as many
  // as 32 MiB of source holds (up to 64), so the cores stay busy and memory stays bounded.
  const auto segmentBytes =
      static_cast<std::size_t>(impl->cut.inFrames) * static_cast<std::size_t>(from.channels) * sizeof(float);
  impl->segmentsPerBlock = std::clamp<std::size_t>((std::size_t{32} << 20) / segmentBytes, 1, 64);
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
