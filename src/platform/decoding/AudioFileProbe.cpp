/*
 * Compares a file's first four bytes with known signatures, so content outranks a misleading
 * extension. The extension decides only when no signature matches or fewer than four bytes could
 * be read.
 */
#include "platform/decoding/AudioFileProbe.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <string>

namespace dojo::platform {
namespace {

AudioFileKind kindOfExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // The unsigned char parameter keeps bytes above 0x7f from reaching std::tolower as negative
  // values, which is undefined.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".mp3") return AudioFileKind::Mp3;
  for (const char* known : {".wav", ".wave", ".flac", ".ogg", ".oga", ".aif", ".aiff"}) {
    if (extension == known) return AudioFileKind::SoundFile;
  }
  return AudioFileKind::Unknown;
}

}  // namespace

AudioFileKind probeAudioFile(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code overload turns a failed lookup into Missing instead of an exception; a
  // directory is Missing too.
  if (!std::filesystem::is_regular_file(path, error)) return AudioFileKind::Missing;
  std::array<unsigned char, 4> head{};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  if (in.gcount() == static_cast<std::streamsize>(head.size())) {
    for (const char* magic : {"RIFF", "RIFX", "RF64", "fLaC", "OggS", "FORM"}) {
      if (std::memcmp(head.data(), magic, 4) == 0) return AudioFileKind::SoundFile;
    }
    if (std::memcmp(head.data(), "ID3", 3) == 0) return AudioFileKind::Mp3;
    // Eleven set bits open an MPEG frame: ff fb passes, since fb & e0 is e0.
    if (head[0] == 0xff && (head[1] & 0xe0) == 0xe0) return AudioFileKind::Mp3;
  }
  return kindOfExtension(path);
}

}  // namespace dojo::platform
