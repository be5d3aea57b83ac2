/*
 * Checks what kind of file a path names and, in a separate call, decodes one into a clip, with
 * failures returned as error values; decoding does not repeat the check, so callers ask
 * whyNotARegularFile first.
 */
#include "content/MusicFile.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "analysis/AudioFileTrackLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/storage/FileReason.h"

namespace dojo::content {

std::optional<platform::Error> whyNotARegularFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // A status that cannot be read, for lack of permission for instance, counts as missing too.
  // Symbolic links are followed, so a link to a regular file passes.
  if (error || !fs::exists(status))
    return platform::Error{"there is no such file", platform::fileReason("reason_file_missing", path)};
  if (fs::is_directory(status))
    return platform::Error{"it is a folder", platform::fileReason("reason_is_folder", path)};
  if (!fs::is_regular_file(status))
    return platform::Error{"it is not a regular file", platform::fileReason("reason_not_a_file", path)};
  return std::nullopt;
}

DecodedMusic decodeMusicFile(const std::string& path) {
  try {
    analysis::AudioFileTrackLoader loader;
    std::shared_ptr<platform::AudioClip> clip = loader.Load(path);
    // Decoding can end without an exception and still leave nothing to play.
    if (!clip || clip->frames <= 0)
      return {nullptr, platform::Error{"it holds no sound", platform::fileReason("reason_no_sound", path)}};
    return {std::move(clip), {}};
  } catch (const platform::AudioFileError& e) {
    return {nullptr, platform::Error{e.what(), e.reason()}};
  } catch (const std::exception& e) {
    // Other exceptions bring no translatable reason, so it stays empty.
    return {nullptr, platform::Error{e.what(), {}}};
  }
}

}  // namespace dojo::content
