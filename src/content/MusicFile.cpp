#include "content/MusicFile.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "analysis/AudioFileTrackLoader.h"
#include "platform/audio/AudioClip.h"

namespace dojo::content {

std::string notARegularFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) return "there is no such file";
  if (fs::is_directory(status)) return "it is a folder";
  if (!fs::is_regular_file(status)) return "it is not a regular file";
  return {};
}

DecodedMusic decodeMusicFile(const std::string& path) {
  try {
    analysis::AudioFileTrackLoader loader;
    std::shared_ptr<platform::AudioClip> clip = loader.Load(path);
    if (!clip || clip->frames <= 0) return {nullptr, "it holds no sound"};
    return {std::move(clip), {}};
  } catch (const std::exception& e) {
    return {nullptr, e.what()};
  }
}

}  // namespace dojo::content
