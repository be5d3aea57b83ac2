/*
 * Encodes an audio clip with libsndfile, either straight to a path or into a byte vector. Both
 * entry points first build and check the format description, then open a handle and pass it to one
 * shared routine that writes the samples and closes it. The in-memory route hands libsndfile a
 * table of callbacks, which find their MemoryFile through the user pointer. A failure reported by
 * libsndfile leaves as an AudioFileError carrying the name.
 */
#include "platform/decoding/SoundFileWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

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

SF_INFO infoFor(const AudioClip& clip, SoundFileType type, const std::string& name) {
  SF_INFO info{};
  info.samplerate = clip.sampleRate;
  info.channels = clip.channels;
  info.format = formatOf(type);
  // Checked before anything is opened, so a refused combination leaves an existing file at the
  // path untouched. A channel count of 0 is refused too, which the division in writeAndClose
  // relies on.
  if (sf_format_check(&info) == 0) throw AudioFileError(name, "unsupported format for this clip");
  return info;
}

// Writes every frame and closes the file, whatever happens.
void writeAndClose(SNDFILE* file, const AudioClip& clip, const std::string& name) {
  // Without clipping, samples beyond full scale could wrap around when converted to 16-bit
  // integers.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // A frame is one sample per channel: 11 samples in stereo give 5 frames, and the odd one is left
  // out.
  const sf_count_t frames = static_cast<sf_count_t>(clip.samples.size()) / clip.channels;
  const sf_count_t written = sf_writef_float(file, clip.samples.data(), frames);
  // The message is copied while the handle still exists, and thrown only after sf_close has
  // released it.
  const std::string reason = written == frames ? std::string() : sf_strerror(file);
  if (sf_close(file) != 0 && reason.empty()) throw AudioFileError(name, "cannot finish the file");
  if (!reason.empty()) throw AudioFileError(name, reason);
}

// libsndfile's virtual file: a growing byte vector (the encoders seek back to finish headers).
struct MemoryFile {
  std::vector<std::uint8_t> bytes;
  sf_count_t at = 0;

  static MemoryFile& of(void* user) { return *static_cast<MemoryFile*>(user); }
  static sf_count_t length(void* user) { return static_cast<sf_count_t>(of(user).bytes.size()); }
  static sf_count_t seek(sf_count_t offset, int whence, void* user) {
    MemoryFile& file = of(user);
    const sf_count_t base = whence == SEEK_CUR ? file.at : whence == SEEK_END ? length(user) : 0;
    if (base + offset < 0) return -1;
    file.at = base + offset;
    return file.at;
  }
  static sf_count_t read(void* to, sf_count_t count, void* user) {
    MemoryFile& file = of(user);
    const sf_count_t left = std::max<sf_count_t>(0, length(user) - file.at);
    const sf_count_t n = std::min(count, left);
    if (n > 0) std::memcpy(to, file.bytes.data() + file.at, static_cast<std::size_t>(n));
    file.at += n;
    return n;
  }
  static sf_count_t write(const void* from, sf_count_t count, void* user) {
    MemoryFile& file = of(user);
    const auto end = static_cast<std::size_t>(file.at + count);
    // Grows only past the end: with 100 bytes, 4 written at 0 keep the size, 4 written at 98 make
    // it 102.
    if (end > file.bytes.size()) file.bytes.resize(end);
    std::memcpy(file.bytes.data() + file.at, from, static_cast<std::size_t>(count));
    file.at += count;
    return count;
  }
  static sf_count_t tell(void* user) { return of(user).at; }
};

}  // namespace

void writeSoundFile(const std::filesystem::path& path, const AudioClip& clip, SoundFileType type) {
  const std::string name = path.string();
  SF_INFO info = infoFor(clip, type, name);
  SNDFILE* file = sf_open(name.c_str(), SFM_WRITE, &info);
  if (file == nullptr) throw AudioFileError(name, sf_strerror(nullptr));
  writeAndClose(file, clip, name);
}

std::vector<std::uint8_t> encodeSoundFile(const AudioClip& clip, SoundFileType type,
                                          const std::string& name) {
  SF_INFO info = infoFor(clip, type, name);
  SF_VIRTUAL_IO io{&MemoryFile::length, &MemoryFile::seek, &MemoryFile::read, &MemoryFile::write,
                   &MemoryFile::tell};
  // libsndfile keeps this address until the handle is closed, and closing may still write, so the
  // bytes are taken only afterwards.
  MemoryFile memory;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
  if (file == nullptr) throw AudioFileError(name, sf_strerror(nullptr));
  writeAndClose(file, clip, name);
  return std::move(memory.bytes);
}

}  // namespace dojo::platform
