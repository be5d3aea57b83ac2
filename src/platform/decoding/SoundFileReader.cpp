#include "platform/decoding/SoundFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/decoding/AudioFileError.h"
#include "platform/decoding/StereoDownMix.h"
#include "platform/helpers/ParallelFor.h"

namespace dojo::platform {
namespace {

// Real music packs at most a few samples into a byte of a compressed file. A header that claims
// far more is re-counted by decoding, so a lying length can never size an allocation.
constexpr std::int64_t kPlausibleSamplesPerByte = 32;

bool isUncompressed(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
      return (format & SF_FORMAT_TYPEMASK) != SF_FORMAT_FLAC;
    default:
      return false;
  }
}

// Files name their channels in a map (WAVE_FORMAT_EXTENSIBLE, CAF...); without one the container's
// usual order for the count is assumed.
StereoDownMix downMixOf(SNDFILE* file, const SF_INFO& info) {
  std::vector<int> map(static_cast<std::size_t>(info.channels));
  if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, map.data(), static_cast<int>(map.size() * sizeof(int))) ==
      SF_TRUE) {
    StereoDownMix mix;
    for (int position : map) {
      switch (position) {
        case SF_CHANNEL_MAP_LEFT:
        case SF_CHANNEL_MAP_FRONT_LEFT:
        case SF_CHANNEL_MAP_REAR_LEFT:
        case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
        case SF_CHANNEL_MAP_SIDE_LEFT:
        case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
        case SF_CHANNEL_MAP_TOP_REAR_LEFT:
          mix.sides.push_back(StereoDownMix::Side::Left);
          break;
        case SF_CHANNEL_MAP_RIGHT:
        case SF_CHANNEL_MAP_FRONT_RIGHT:
        case SF_CHANNEL_MAP_REAR_RIGHT:
        case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
        case SF_CHANNEL_MAP_SIDE_RIGHT:
        case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
        case SF_CHANNEL_MAP_TOP_REAR_RIGHT:
          mix.sides.push_back(StereoDownMix::Side::Right);
          break;
        default:
          mix.sides.push_back(StereoDownMix::Side::Both);
      }
    }
    return mix;
  }
  const bool vorbisOrder = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG;
  return StereoDownMix::ofLayout(info.channels,
                                 vorbisOrder ? StereoDownMix::Order::Vorbis : StereoDownMix::Order::Wave);
}

// Frames per block when a file of more than two channels is read and mixed down.
constexpr sf_count_t kMixBlockFrames = 4096;

// A segment of a read on several cores holds at least this many frames (10 s at 44.1 kHz):
// plain samples convert quickly, so shorter ones are not worth a thread.
constexpr std::int64_t kMinSegmentFrames = 441000;

// Formats whose seek lands on the exact sample and whose samples do not depend on what was
// decoded before, so that a segment read after a seek is what a read from the start gives there.
bool seeksExactly(const SF_INFO& info) {
  return info.seekable != 0 &&
         (isUncompressed(info.format) || (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC);
}

}  // namespace

struct SoundFileReader::Impl {
  std::string name;
  SNDFILE* file = nullptr;
  SF_INFO info{};
  int channels = 0;  // of the float view: the file's, or 2 when it has more
  std::int64_t lengthSamples = 0;
  StereoDownMix downMix;       // used when the file has more than two channels
  std::vector<float> scratch;  // one block of the file's frames before the mix
  std::int64_t position = 0;   // frames read so far

  ~Impl() {
    if (file != nullptr) sf_close(file);
  }

  [[noreturn]] void fail() const { throw AudioFileError(name, sf_strerror(file)); }

  std::int64_t read(std::span<float> out) {
    const std::int64_t got = readFrames(out);
    position += got / channels;
    return got;
  }

  std::int64_t readFrames(std::span<float> out) {
    const auto frames = static_cast<sf_count_t>(out.size() / static_cast<std::size_t>(channels));
    if (info.channels == channels) {
      sf_count_t got = frames > 0 ? sf_readf_float(file, out.data(), frames) : 0;
      if (got < 0) got = 0;
      if (got < frames && sf_error(file) != SF_ERR_NO_ERROR) fail();
      return static_cast<std::int64_t>(got) * channels;
    }
    sf_count_t done = 0;
    while (done < frames) {
      const sf_count_t want = std::min(kMixBlockFrames, frames - done);
      sf_count_t got = sf_readf_float(file, scratch.data(), want);
      if (got < 0) got = 0;
      downMix.apply(std::span<const float>(scratch).first(static_cast<std::size_t>(got) * info.channels),
                    out.subspan(static_cast<std::size_t>(done) * 2));
      done += got;
      if (got < want) {
        if (sf_error(file) != SF_ERR_NO_ERROR) fail();
        break;
      }
    }
    return static_cast<std::int64_t>(done) * channels;
  }

  // Another decoder of the same file, at frame `at`; none when the file cannot be opened again
  // or the seek does not land there (the file is shorter than it said).
  std::unique_ptr<Impl> openAt(std::int64_t at) const {
    auto other = std::make_unique<Impl>();
    other->name = name;
    other->file = sf_open(name.c_str(), SFM_READ, &other->info);
    if (other->file == nullptr || other->info.channels != info.channels) return nullptr;
    if (sf_seek(other->file, static_cast<sf_count_t>(at), SEEK_SET) != static_cast<sf_count_t>(at))
      return nullptr;
    other->channels = channels;
    other->downMix = downMix;
    other->scratch.resize(scratch.size());
    other->position = at;
    return other;
  }

  std::int64_t readRest(const AudioPieces& pieces, SoundFileReader& self) {
    const std::int64_t first = position;
    const std::int64_t frames = lengthSamples / channels - first;
    const std::size_t threads =
        pieces.threads > 0 ? pieces.threads : std::max(1u, std::thread::hardware_concurrency());
    const auto most = static_cast<std::size_t>(
        std::clamp<std::int64_t>(frames / kMinSegmentFrames, 1, static_cast<std::int64_t>(threads)));
    if (!seeksExactly(info) || most < 2) return self.AudioReader::readRest(pieces);

    // Segment i reads frames [starts[i], starts[i + 1]); the first on this decoder, the others
    // on their own. One that comes up short ends the read there, as a read from the start would.
    std::vector<std::int64_t> starts(most + 1);
    for (std::size_t i = 0; i <= most; ++i)
      starts[i] = first + frames * static_cast<std::int64_t>(i) / static_cast<std::int64_t>(most);
    std::vector<std::int64_t> got(most, 0);
    const std::int64_t pieceFrames = std::max<std::int64_t>(pieces.pieceFrames, 1);
    parallelFor(most, most, [&](std::size_t i) {
      std::unique_ptr<Impl> own;
      Impl* decoder = this;
      if (i > 0) {
        own = openAt(starts[i]);
        if (!own) return;
        decoder = own.get();
      }
      std::vector<float> piece(static_cast<std::size_t>(pieceFrames * channels));
      for (std::int64_t at = starts[i]; at < starts[i + 1];) {
        const auto want = static_cast<std::size_t>(std::min(pieceFrames, starts[i + 1] - at) * channels);
        const std::int64_t samples = decoder->readFrames(std::span<float>(piece).first(want));
        if (samples > 0 && pieces.decoded)
          pieces.decoded(i, at - first,
                         std::span<const float>(piece).first(static_cast<std::size_t>(samples)));
        at += samples / channels;
        got[i] += samples / channels;
        if (i == 0 && pieces.final) pieces.final(at - first);
        if (samples < static_cast<std::int64_t>(want)) break;
      }
    });
    std::int64_t total = 0;
    for (std::size_t i = 0; i < most; ++i) {
      total += got[i];
      if (got[i] < starts[i + 1] - starts[i]) break;
    }
    // This decoder goes on after what was read, as after a read in one piece.
    if (sf_seek(file, static_cast<sf_count_t>(first + total), SEEK_SET) < 0) fail();
    position = first + total;
    if (pieces.final) pieces.final(total);
    return total * channels;
  }

  std::int64_t countFrames() {
    std::vector<float> scratch(4096 * static_cast<std::size_t>(info.channels));
    std::int64_t frames = 0;
    for (;;) {
      const sf_count_t got = sf_readf_float(file, scratch.data(), 4096);
      if (got <= 0) break;
      frames += got;
    }
    if (sf_seek(file, 0, SEEK_SET) != 0) throw AudioFileError(name, "cannot rewind after counting");
    return frames;
  }
};

SoundFileReader::SoundFileReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SoundFileReader::~SoundFileReader() = default;

std::unique_ptr<SoundFileReader> SoundFileReader::open(const std::filesystem::path& path) {
  auto impl = std::make_unique<Impl>();
  impl->name = path.string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw AudioFileError(impl->name, "no such file", "reason_file_missing");
  const auto fileBytes = static_cast<std::int64_t>(std::filesystem::file_size(path, error));
  impl->file = sf_open(impl->name.c_str(), SFM_READ, &impl->info);
  if (impl->file == nullptr) throw AudioFileError(impl->name, sf_strerror(nullptr));
  const auto& info = impl->info;
  if (info.channels < 1 || info.channels > 64 || info.samplerate <= 0) {
    throw AudioFileError(impl->name, "unsupported channel count (" + std::to_string(info.channels) +
                                         ") or sample rate (" + std::to_string(info.samplerate) + " Hz)");
  }
  const bool uncompressed = isUncompressed(info.format);
  const std::int64_t plausibleSamples = fileBytes * (uncompressed ? 1 : kPlausibleSamplesPerByte);
  std::int64_t frames = info.frames;
  if ((frames <= 0 && !uncompressed) || frames > plausibleSamples / info.channels) {
    frames = impl->countFrames();
  }
  impl->channels = std::min(info.channels, 2);
  if (info.channels > 2) {
    impl->downMix = downMixOf(impl->file, info);
    impl->scratch.resize(static_cast<std::size_t>(kMixBlockFrames) * static_cast<std::size_t>(info.channels));
  }
  impl->lengthSamples = std::max<std::int64_t>(0, frames) * impl->channels;
  return std::unique_ptr<SoundFileReader>(new SoundFileReader(std::move(impl)));
}

AudioFormat SoundFileReader::format() const {
  return AudioFormat{32, impl_->channels, impl_->info.samplerate};
}
std::int64_t SoundFileReader::lengthBytes() const {
  return impl_->lengthSamples * std::int64_t{sizeof(float)};
}
const std::string& SoundFileReader::sourceName() const { return impl_->name; }

std::int64_t SoundFileReader::read(std::span<float> out) { return impl_->read(out); }
std::int64_t SoundFileReader::readRest(const AudioPieces& pieces) { return impl_->readRest(pieces, *this); }
AudioFormat SoundFileReader::fileFormat() const {
  return AudioFormat{32, impl_->info.channels, impl_->info.samplerate};
}

}  // namespace dojo::platform
