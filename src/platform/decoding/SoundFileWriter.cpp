#include "platform/decoding/SoundFileWriter.h"

#include <sndfile.h>

#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"

namespace dojo::platform {
namespace {

int formatOf(SoundFileType type) {
  switch (type) {
    case SoundFileType::Wav16:
      return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundFileType::Flac16:
      return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case SoundFileType::OggVorbis:
      return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case SoundFileType::Mp3:
      return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  }
  return 0;
}

}  // namespace

void writeSoundFile(const std::filesystem::path& path, const AudioClip& clip, SoundFileType type) {
  const std::string name = path.string();
  SF_INFO info{};
  info.samplerate = clip.sampleRate;
  info.channels = clip.channels;
  info.format = formatOf(type);
  if (sf_format_check(&info) == 0) throw AudioFileError(name, "unsupported format for this clip");
  SNDFILE* file = sf_open(name.c_str(), SFM_WRITE, &info);
  if (file == nullptr) throw AudioFileError(name, sf_strerror(nullptr));
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t frames = static_cast<sf_count_t>(clip.samples.size()) / clip.channels;
  const sf_count_t written = sf_writef_float(file, clip.samples.data(), frames);
  const std::string reason = written == frames ? std::string() : sf_strerror(file);
  if (sf_close(file) != 0 && reason.empty()) throw AudioFileError(name, "cannot finish the file");
  if (!reason.empty()) throw AudioFileError(name, reason);
}

}  // namespace dojo::platform
