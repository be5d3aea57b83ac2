#include "platform/decoding/SoundFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/decoding/AudioFileError.h"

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

}  // namespace

struct SoundFileReader::Impl {
  std::string name;
  SNDFILE* file = nullptr;
  SF_INFO info{};
  std::int64_t lengthSamples = 0;

  ~Impl() {
    if (file != nullptr) sf_close(file);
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
  if (!std::filesystem::is_regular_file(path, error)) throw AudioFileError(impl->name, "no such file");
  const auto fileBytes = static_cast<std::int64_t>(std::filesystem::file_size(path, error));
  impl->file = sf_open(impl->name.c_str(), SFM_READ, &impl->info);
  if (impl->file == nullptr) throw AudioFileError(impl->name, sf_strerror(nullptr));
  const auto& info = impl->info;
  if (info.channels < 1 || info.channels > 64 || info.samplerate <= 0) {
    throw AudioFileError(impl->name, "unsupported channel count or sample rate");
  }
  const bool uncompressed = isUncompressed(info.format);
  const std::int64_t plausibleSamples = fileBytes * (uncompressed ? 1 : kPlausibleSamplesPerByte);
  std::int64_t frames = info.frames;
  if ((frames <= 0 && !uncompressed) || frames > plausibleSamples / info.channels) {
    frames = impl->countFrames();
  }
  impl->lengthSamples = std::max<std::int64_t>(0, frames) * info.channels;
  return std::unique_ptr<SoundFileReader>(new SoundFileReader(std::move(impl)));
}

AudioFormat SoundFileReader::format() const {
  return AudioFormat{32, impl_->info.channels, impl_->info.samplerate};
}
std::int64_t SoundFileReader::lengthBytes() const {
  return impl_->lengthSamples * std::int64_t{sizeof(float)};
}
const std::string& SoundFileReader::sourceName() const { return impl_->name; }

std::int64_t SoundFileReader::read(std::span<float> out) {
  const auto channels = static_cast<std::size_t>(impl_->info.channels);
  const auto frames = static_cast<sf_count_t>(out.size() / channels);
  sf_count_t got = frames > 0 ? sf_readf_float(impl_->file, out.data(), frames) : 0;
  if (got < 0) got = 0;
  if (got < frames && sf_error(impl_->file) != SF_ERR_NO_ERROR) {
    throw AudioFileError(impl_->name, sf_strerror(impl_->file));
  }
  return static_cast<std::int64_t>(got) * static_cast<std::int64_t>(channels);
}

}  // namespace dojo::platform
