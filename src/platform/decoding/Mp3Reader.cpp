#include "platform/decoding/Mp3Reader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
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

  std::size_t mostSegments() const {
    return segments == 0 ? std::max(1u, std::thread::hardware_concurrency()) : segments;
  }

  bool worthCutting(std::int64_t frames, std::size_t most) const {
    const int spf = stream->samplesPerFrame();
    return most > 1 && spf > 0 && frames >= 2 * kMp3MinSegmentFrames * spf;
  }

  std::int64_t read(std::span<float> out) {
    const std::size_t channels = static_cast<std::size_t>(format.channels);
    const std::int64_t wanted = std::min<std::int64_t>(static_cast<std::int64_t>(out.size() / channels),
                                                       std::max<std::int64_t>(0, lengthFrames - position));
    const std::size_t most = mostSegments();
    if (worthCutting(wanted, most)) {
      // Each segment decodes straight into its place in `out`.
      const std::int64_t first = position;
      Delivery into;
      into.pieceFrames = wanted;
      into.room = [&](std::size_t, std::int64_t at, std::int64_t frames) {
        return out.subspan(static_cast<std::size_t>((at - first) * format.channels),
                           static_cast<std::size_t>(frames * format.channels));
      };
      if (auto got = readInSegments(position + wanted, most, stream->samplesPerFrame(), into)) {
        // What the stream holds beyond its promised length, as a read in one piece would give it.
        if (static_cast<std::size_t>(*got) < out.size() &&
            *got == wanted * static_cast<std::int64_t>(channels))
          return *got + readOnePiece(out.subspan(static_cast<std::size_t>(*got)));
        return *got;
      }
    }
    return readOnePiece(out);
  }

  std::int64_t readRest(const AudioPieces& pieces) {
    const std::int64_t channels = format.channels;
    const std::int64_t first = position;
    const std::int64_t wanted = std::max<std::int64_t>(0, lengthFrames - position);
    const std::size_t most = pieces.threads > 0 ? pieces.threads : mostSegments();
    const std::int64_t pieceFrames = std::max<std::int64_t>(pieces.pieceFrames, 1);
    // One buffer a segment (and one for the decoder that may go on alone).
    std::vector<std::vector<float>> buffers(worthCutting(wanted, most) ? most + 1 : 1);
    Delivery to;
    to.pieces = &pieces;
    to.pieceFrames = pieceFrames;
    to.origin = first;
    to.room = [&](std::size_t part, std::int64_t, std::int64_t frames) {
      std::vector<float>& buffer = buffers[part];
      buffer.resize(static_cast<std::size_t>(pieceFrames * channels));
      return std::span<float>(buffer).first(static_cast<std::size_t>(frames * channels));
    };
    if (buffers.size() > 1) {
      if (auto got = readInSegments(position + wanted, most, stream->samplesPerFrame(), to)) {
        finalUntil(to, position);
        return *got;
      }
    }
    // In one piece, front to back.
    while (position < first + wanted) {
      const std::int64_t at = position;
      const std::span<float> room = to.room(0, at, std::min(pieceFrames, first + wanted - at));
      const std::int64_t got = readOnePiece(room);
      deliver(to, 0, at, room.first(static_cast<std::size_t>(got)));
      finalUntil(to, position);
      if (got < std::ssize(room)) break;
    }
    return (position - first) * channels;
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

  // One segment of a cut read: the stream decoding it (none for the first, which continues the
  // reader's own), its first MPEG frame, where it starts and ends (sample frames from the start
  // of the stream), its first samples and what its decoder gives past its end (the next
  // segment's first samples, where the join holds).
  struct Segment {
    std::unique_ptr<Mp3Stream> stream;
    std::int64_t cut = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::vector<float> head;
    std::vector<float> tail;
    std::int64_t got = 0;  // samples decoded from its start
    bool failed = false;
  };

  // Room for the samples of frames [at, at + frames), decoded by segment `part`.
  using Room = std::function<std::span<float>(std::size_t part, std::int64_t at, std::int64_t frames)>;

  // Where a read in segments puts its samples and whom it tells.
  struct Delivery {
    Room room;
    const AudioPieces* pieces = nullptr;  // told of every piece and of the final frames, if set
    std::int64_t pieceFrames = 0;
    std::int64_t origin = 0;  // the stream's sample frame the pieces count from
  };

  std::unique_ptr<Mp3Stream> openAt(std::int64_t cut, int warmUp, std::int64_t& start) const {
    auto opened = std::make_unique<Mp3Stream>(source);
    opened->adoptIndex(frameOffsets, format, lengthFrames);
    start = opened->seekToFrame(cut, warmUp);
    return opened;
  }

  static void deliver(const Delivery& to, std::size_t part, std::int64_t at, std::span<const float> samples) {
    if (to.pieces != nullptr && to.pieces->decoded && !samples.empty())
      to.pieces->decoded(part, at - to.origin, samples);
  }

  static void finalUntil(const Delivery& to, std::int64_t frames) {
    if (to.pieces != nullptr && to.pieces->final) to.pieces->final(frames - to.origin);
  }

  // Puts samples decoded elsewhere (a probe, a tail) where the read wants frames from `at`.
  void place(const Delivery& to, std::size_t index, std::int64_t at, std::span<const float> samples) const {
    const std::int64_t channels = format.channels;
    for (std::int64_t done = 0; done < std::ssize(samples) / channels;) {
      const std::int64_t frames = std::min(to.pieceFrames, std::ssize(samples) / channels - done);
      const std::span<float> room = to.room(index, at + done, frames);
      std::copy_n(samples.begin() + done * channels, frames * channels, room.begin());
      deliver(to, index, at + done, room);
      done += frames;
    }
  }

  // Decodes the segment from `from` (sample frames from the stream's start) to its end in pieces,
  // keeping its first samples, then `tailFrames` more past its end.
  void decode(Segment& part, std::size_t index, Mp3Stream& decoder, std::int64_t from,
              std::int64_t tailFrames, int spf, const Delivery& to) const {
    const std::int64_t channels = format.channels;
    const auto headSize = static_cast<std::size_t>(
        std::min<std::int64_t>(kMp3CutPhase * spf, part.end - part.start) * channels);
    try {
      part.got = (from - part.start) * channels;
      for (std::int64_t at = from; at < part.end;) {
        const std::int64_t frames = std::min(to.pieceFrames, part.end - at);
        const std::span<float> room = to.room(index, at, frames);
        const std::int64_t got = decoder.read(room);
        const std::span<const float> piece = room.first(static_cast<std::size_t>(got));
        if (part.head.size() < headSize) {
          const std::size_t more = std::min(headSize - part.head.size(), piece.size());
          part.head.insert(part.head.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(more));
        }
        deliver(to, index, at, piece);
        part.got += got;
        at += got / channels;
        if (index == 0) finalUntil(to, at);
        if (got < frames * channels) break;
      }
      part.tail.clear();
      if (tailFrames > 0 && part.got == (part.end - part.start) * channels) {
        part.tail.resize(
            static_cast<std::size_t>(std::min<std::int64_t>(kMp3CutPhase * spf, tailFrames) * channels));
        part.tail.resize(static_cast<std::size_t>(decoder.read(part.tail)));
      }
      part.failed = false;
    } catch (const AudioFileError&) {
      part.failed = true;
    }
  }

  // Decodes sample frames [position, end) in segments on up to `most` threads at once; nothing
  // when the stream cannot be cut safely (then `report` says why).
  std::optional<std::int64_t> readInSegments(std::int64_t end, std::size_t most, int spf,
                                             const Delivery& to) {
    report = {};
    if (stream->layer() != 3) return refuse("not layer III");
    if (!indexTaken) {
      frameOffsets = stream->frameOffsets();
      indexTaken = true;
    }
    const std::int64_t channels = format.channels;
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
      decode(parts[i], i, i == 0 ? *stream : *parts[i].stream, parts[i].start, nextLength(i), spf, to);
    });
    if (parts[0].failed) throw AudioFileError(source.name, "MP3 decoding failed");

    // Every segment whose start its predecessor decoded the same way joins. One that does not is
    // decoded again with other warm-ups until it does; failing that, the predecessor's decoder
    // (exact, having run on from the start) goes on alone.
    std::size_t retried = 0;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      Segment& part = parts[i];
      Segment& next = parts[i + 1];
      const bool whole = !part.failed && part.got == (part.end - part.start) * channels;
      if (!whole) return finishAlone(i, parts, to);
      const auto sameBits = [&](const std::vector<float>& a) {
        return a.size() == part.tail.size() && !a.empty() &&
               std::memcmp(a.data(), part.tail.data(), a.size() * sizeof(float)) == 0;
      };
      const auto joined = [&] { return !next.failed && sameBits(next.head); };
      for (int warmUp = kMp3WarmUpFrames + 1; !joined() && warmUp < kMp3WarmUpFrames + 2 * kMp3CutPhase;
           ++warmUp) {
        ++retried;
        std::int64_t start = -1;
        std::unique_ptr<Mp3Stream> again;
        try {
          again = openAt(next.cut, warmUp, start);
        } catch (const AudioFileError&) {
          continue;
        }
        if (start != next.start) continue;
        // Only the first samples first: the rest is decoded once the join holds.
        std::vector<float> probe(part.tail.size());
        try {
          probe.resize(static_cast<std::size_t>(again->read(probe)));
        } catch (const AudioFileError&) {
          continue;
        }
        if (!sameBits(probe)) continue;
        next.stream = std::move(again);
        place(to, i + 1, next.start, probe);
        next.head = std::move(probe);
        decode(next, i + 1, *next.stream, next.start + std::ssize(next.head) / channels, nextLength(i + 1),
               spf, to);
      }
      if (!joined()) return finishAlone(i, parts, to);
      finalUntil(to, next.start + next.got / channels);
    }
    report.segments = parts.size();
    if (retried > 0) report.oneWhy = std::to_string(retried) + " warm-ups retried";
    stream = std::move(parts.back().stream);
    position = parts.back().start + parts.back().got / channels;
    return (position - parts[0].start) * channels;
  }

  // Segments up to `i` joined; segment i's decoder, exact so far, decodes the rest of the read.
  std::int64_t finishAlone(std::size_t i, std::vector<Segment>& parts, const Delivery& to) {
    const std::int64_t channels = format.channels;
    Segment& part = parts[i];
    std::unique_ptr<Mp3Stream> survivor = i == 0 ? std::move(stream) : std::move(part.stream);
    report.segments = i + 1;
    report.oneWhy = "segment " + std::to_string(i + 2) + " did not join";
    const bool whole = !part.failed && part.got == (part.end - part.start) * channels;
    stream = std::move(survivor);
    if (!whole) {
      position = part.start + part.got / channels;
      return (position - parts[0].start) * channels;
    }
    place(to, i + 1, part.end, part.tail);
    Segment rest;
    rest.start = part.end;
    rest.end = parts.back().end;
    rest.head = part.tail;
    decode(rest, i + 1, *stream, rest.start + std::ssize(part.tail) / channels, 0, stream->samplesPerFrame(),
           to);
    position = rest.start + rest.got / channels;
    finalUntil(to, position);
    if (rest.failed) throw AudioFileError(source.name, "MP3 decoding failed");
    return (position - parts[0].start) * channels;
  }

  std::nullopt_t refuse(const std::string& why) {
    report.segments = 1;
    report.oneWhy = why;
    return std::nullopt;
  }
};

namespace {

// A file of up to this size is read into memory once: the decoder's scan and every segment's
// decoder then read it there instead of through thousands of small reads each. Larger ones
// (hours of audio) are read from the file.
constexpr std::uintmax_t kWholeFileBytes = 256u << 20;

std::shared_ptr<const std::vector<std::uint8_t>> wholeFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kWholeFileBytes) return nullptr;
  std::ifstream file(path, std::ios::binary);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(size));
  if (!file.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size))) return nullptr;
  // A file that grew since its size was taken is read from the file, whole.
  if (file.peek() != std::char_traits<char>::eof()) return nullptr;
  return bytes;
}

}  // namespace

Mp3Reader::Mp3Reader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Mp3Reader::~Mp3Reader() = default;

std::unique_ptr<Mp3Reader> Mp3Reader::open(const std::filesystem::path& path) {
  auto impl = std::make_unique<Impl>();
  impl->source.path = path;
  impl->source.name = path.string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw AudioFileError(impl->source.name, "no such file", "reason_file_missing");
  impl->source.bytes = wholeFile(path);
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
std::int64_t Mp3Reader::readRest(const AudioPieces& pieces) { return impl_->readRest(pieces); }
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
