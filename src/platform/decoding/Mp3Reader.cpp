#include "platform/decoding/Mp3Reader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/decoding/AudioFileError.h"
#include "platform/decoding/Mp3Splitter.h"
#include "platform/decoding/Mp3Stream.h"
#include "platform/helpers/ParallelFor.h"

namespace dojo::platform {

struct Mp3Reader::Impl {
  Mp3Source source;
  std::unique_ptr<Mp3Stream> stream;  // the one the next read continues
  AudioFormat format;
  std::int64_t lengthFrames = 0;
  std::int64_t position = 0;  // sample frames handed out
  std::size_t segments = 0;
  std::vector<std::int64_t> frameOffsets;
  bool indexTaken = false;
  Mp3ReadReport report;
  std::ifstream headerFile;
  std::unordered_map<std::int64_t, std::optional<std::uint32_t>> headers;

  void settle() {
    stream = std::make_unique<Mp3Stream>(source);
    format = stream->settle();
    lengthFrames = stream->lengthFrames();
  }

  std::int64_t readOnePiece(std::span<float> out) {
    const std::int64_t got = stream->read(out);
    position += got / format.channels;
    return got;
  }

  std::int64_t read(std::span<float> out) {
    const std::size_t channels = static_cast<std::size_t>(format.channels);
    const std::int64_t wanted = std::min<std::int64_t>(static_cast<std::int64_t>(out.size() / channels),
                                                       std::max<std::int64_t>(0, lengthFrames - position));
    const int spf = stream->samplesPerFrame();
    const std::size_t most = segments == 0 ? std::max(1u, std::thread::hardware_concurrency()) : segments;
    if (most > 1 && spf > 0 && wanted >= 2 * kMp3MinSegmentFrames * spf) {
      if (auto got = readInSegments(out.first(static_cast<std::size_t>(wanted) * channels), most, spf)) {
        // What the stream holds beyond its promised length, as a read in one piece would give it.
        if (static_cast<std::size_t>(*got) < out.size() &&
            *got == wanted * static_cast<std::int64_t>(channels))
          return *got + readOnePiece(out.subspan(static_cast<std::size_t>(*got)));
        return *got;
      }
    }
    return readOnePiece(out);
  }

  // The four header bytes of the frame at `offset`. Every long read plans its cuts around the
  // same frames again, so headers are kept once read, and a file stays open for them.
  std::optional<std::uint32_t> headerAt(std::int64_t offset) {
    if (const auto known = headers.find(offset); known != headers.end()) return known->second;
    if (!source.bytes && !headerFile.is_open()) headerFile.open(source.path, std::ios::binary);
    const auto bytes = source.readAt(offset, 4, source.bytes ? nullptr : &headerFile);
    std::optional<std::uint32_t> header;
    if (bytes.size() == 4)
      header = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
               bytes[3];
    headers.emplace(offset, header);
    return header;
  }

  // One segment of a cut read: the stream decoding it, its first MPEG frame, where it starts and
  // ends (sample frames from the start of the stream) and the first frames of the next segment,
  // decoded again by this stream to check the join.
  struct Segment {
    std::unique_ptr<Mp3Stream> stream;
    std::int64_t cut = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::vector<float> overlap;
    std::int64_t got = 0;
    bool failed = false;
  };

  std::unique_ptr<Mp3Stream> openAt(std::int64_t cut, int warmUp, std::int64_t& start) const {
    auto opened = std::make_unique<Mp3Stream>(source);
    opened->adoptIndex(frameOffsets, format, lengthFrames);
    start = opened->seekToFrame(cut, warmUp);
    return opened;
  }

  // Decodes the segment's samples into `out` from `first` (sample frames from the segment's
  // start) and then the overlap with the next one (`nextLength` frames at most).
  void decode(Segment& part, Mp3Stream& decoder, std::span<float> out, std::int64_t first,
              std::int64_t nextLength, int spf) const {
    const std::int64_t channels = format.channels;
    const auto from = static_cast<std::size_t>((part.start - position + first) * channels);
    const auto count = static_cast<std::size_t>((part.end - part.start - first) * channels);
    try {
      part.got = first * channels + decoder.read(out.subspan(from, count));
      part.overlap.clear();
      if (nextLength > 0) {
        part.overlap.resize(
            static_cast<std::size_t>(std::min<std::int64_t>(kMp3CutPhase * spf, nextLength) * channels));
        part.overlap.resize(static_cast<std::size_t>(decoder.read(part.overlap)));
      }
      part.failed = false;
    } catch (const AudioFileError&) {
      part.failed = true;
    }
  }

  std::optional<std::int64_t> readInSegments(std::span<float> out, std::size_t most, int spf) {
    report = {};
    if (stream->layer() != 3) return refuse("not layer III");
    if (!indexTaken) {
      frameOffsets = stream->frameOffsets();
      indexTaken = true;
    }
    const std::int64_t channels = format.channels;
    const std::int64_t end = position + std::ssize(out) / channels;
    const std::int64_t firstFrame = stream->currentFrame();
    Mp3SplitRequest request;
    request.frameOffsets = &frameOffsets;
    request.firstFrame = firstFrame;
    request.endFrame = firstFrame + (end - position) / spf;
    request.segments = most;
    request.headerAt = [this](std::int64_t offset) { return headerAt(offset); };
    const Mp3SplitPlan plan = planMp3Split(request);
    if (plan.cuts.empty()) return refuse(plan.refusal);

    std::vector<Segment> parts(1);
    parts[0].start = position;
    for (const std::int64_t cut : plan.cuts) {
      Segment part;
      part.cut = cut;
      try {
        part.stream = openAt(cut, kMp3WarmUpFrames, part.start);
      } catch (const AudioFileError&) {
        part.start = -1;
      }
      // A start the decoder could not reach, or out of order, drops that cut.
      if (part.start > parts.back().start + spf && part.start < end - spf) parts.push_back(std::move(part));
    }
    if (parts.size() < 2) return refuse("its segments could not be sought");
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) parts[i].end = parts[i + 1].start;
    parts.back().end = end;
    const auto nextLength = [&](std::size_t i) {
      return i + 1 < parts.size() ? parts[i + 1].end - parts[i + 1].start : 0;
    };

    parallelFor(parts.size(), parts.size(), [&](std::size_t i) {
      decode(parts[i], i == 0 ? *stream : *parts[i].stream, out, 0, nextLength(i), spf);
    });
    if (parts[0].failed) throw AudioFileError(source.name, "MP3 decoding failed");

    // Every segment whose start its predecessor decoded the same way joins. One that does not is
    // decoded again with other warm-ups until it does; failing that, the predecessor's decoder
    // (exact, having run on from the start) goes on alone.
    std::size_t retried = 0;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      Segment& part = parts[i];
      Segment& next = parts[i + 1];
      const auto at = static_cast<std::size_t>((next.start - position) * channels);
      const bool whole = !part.failed && part.got == (part.end - part.start) * channels;
      if (!whole) return finishAlone(i, parts, channels);
      const auto joined = [&] {
        return !next.failed && next.got >= std::ssize(part.overlap) && !part.overlap.empty() &&
               std::memcmp(part.overlap.data(), out.data() + at, part.overlap.size() * sizeof(float)) == 0;
      };
      for (int warmUp = kMp3WarmUpFrames + 1; !joined() && warmUp < kMp3WarmUpFrames + 2 * kMp3CutPhase;
           ++warmUp) {
        ++retried;
        std::int64_t start = -1;
        try {
          next.stream = openAt(next.cut, warmUp, start);
        } catch (const AudioFileError&) {
          continue;
        }
        if (start != next.start) continue;
        // Only the overlap first: the rest is decoded once the join holds.
        Segment probe = {nullptr, next.cut, next.start, next.start + std::ssize(part.overlap) / channels,
                         {},      0,        false};
        decode(probe, *next.stream, out, 0, 0, spf);
        if (probe.failed || probe.got != std::ssize(part.overlap)) continue;
        if (std::memcmp(part.overlap.data(), out.data() + at, part.overlap.size() * sizeof(float)) != 0)
          continue;
        decode(next, *next.stream, out, std::ssize(part.overlap) / channels, nextLength(i + 1), spf);
      }
      if (!joined()) return finishAlone(i, parts, channels, out);
    }
    report.segments = parts.size();
    if (retried > 0) report.oneWhy = std::to_string(retried) + " warm-ups retried";
    stream = std::move(parts.back().stream);
    position = parts.back().start + parts.back().got / channels;
    return (position - parts[0].start) * channels;
  }

  // Segments up to `i` joined; segment i's decoder, exact so far, decodes the rest of the read.
  std::int64_t finishAlone(std::size_t i, std::vector<Segment>& parts, std::int64_t channels,
                           std::span<float> out = {}) {
    Segment& part = parts[i];
    std::unique_ptr<Mp3Stream> survivor = i == 0 ? std::move(stream) : std::move(part.stream);
    report.segments = i + 1;
    report.oneWhy = "segment " + std::to_string(i + 2) + " did not join";
    const bool whole = !part.failed && part.got == (part.end - part.start) * channels;
    if (!whole) {
      stream = std::move(survivor);
      position = part.start + part.got / channels;
      return (position - parts[0].start) * channels;
    }
    const auto at = static_cast<std::size_t>((part.end - parts[0].start) * channels);
    std::copy(part.overlap.begin(), part.overlap.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    const std::size_t rest = at + part.overlap.size();
    const std::int64_t more = rest < out.size() ? survivor->read(out.subspan(rest)) : 0;
    stream = std::move(survivor);
    position = part.end + (std::ssize(part.overlap) + more) / channels;
    return (position - parts[0].start) * channels;
  }

  std::nullopt_t refuse(const std::string& why) {
    report.segments = 1;
    report.oneWhy = why;
    return std::nullopt;
  }
};

Mp3Reader::Mp3Reader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Mp3Reader::~Mp3Reader() = default;

std::unique_ptr<Mp3Reader> Mp3Reader::open(const std::filesystem::path& path) {
  auto impl = std::make_unique<Impl>();
  impl->source.path = path;
  impl->source.name = path.string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw AudioFileError(impl->source.name, "no such file", "reason_file_missing");
  impl->settle();
  return std::unique_ptr<Mp3Reader>(new Mp3Reader(std::move(impl)));
}

std::unique_ptr<Mp3Reader> Mp3Reader::openMemory(std::vector<std::uint8_t> bytes, std::string name) {
  auto impl = std::make_unique<Impl>();
  impl->source.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  impl->source.name = std::move(name);
  impl->settle();
  return std::unique_ptr<Mp3Reader>(new Mp3Reader(std::move(impl)));
}

AudioFormat Mp3Reader::format() const { return impl_->format; }
std::int64_t Mp3Reader::lengthBytes() const {
  return impl_->lengthFrames * impl_->format.channels * std::int64_t{sizeof(float)};
}
std::int64_t Mp3Reader::read(std::span<float> out) { return impl_->read(out); }
const std::string& Mp3Reader::sourceName() const { return impl_->source.name; }
void Mp3Reader::setSegments(std::size_t count) { impl_->segments = count; }
const Mp3ReadReport& Mp3Reader::lastRead() const { return impl_->report; }

Pcm16Stream Mp3Reader::toPcm16() {
  Pcm16Stream pcm;
  pcm.format = AudioFormat{16, impl_->format.channels, impl_->format.sampleRate};
  pcm.bytes.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, impl_->lengthFrames)) *
                    static_cast<std::size_t>(impl_->format.channels) * 2);
  std::vector<float> block(8192);
  for (;;) {
    const auto count = impl_->read(block);
    appendPcm16(pcm.bytes, block.data(), static_cast<std::size_t>(count));
    if (count < static_cast<std::int64_t>(block.size())) break;
  }
  return pcm;
}

}  // namespace dojo::platform
