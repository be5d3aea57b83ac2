#include "platform/decoding/SoundFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/decoding/AudioFileError.h"
#include "platform/decoding/StereoDownMix.h"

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

}  // namespace

struct SoundFileReader::Impl {
  std::string name;
  SNDFILE* file = nullptr;
  SF_INFO info{};
  int channels = 0;  // of the float view: the file's, or 2 when it has more
  std::int64_t lengthSamples = 0;
  StereoDownMix downMix;       // used when the file has more than two channels
  std::vector<float> scratch;  // one block of the file's frames before the mix

  ~Impl() {
    if (file != nullptr) sf_close(file);
  }

  [[noreturn]] void fail() const { throw AudioFileError(name, sf_strerror(file)); }

  std::int64_t read(std::span<float> out) {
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
AudioFormat SoundFileReader::fileFormat() const {
  return AudioFormat{32, impl_->info.channels, impl_->info.samplerate};
}

}  // namespace dojo::platform
