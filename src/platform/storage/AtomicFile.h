// Whole-file reads and atomic whole-file writes: a reader sees either the old content or the
// new one, never a half-written file, even when the process dies in the middle of a write.
// Any thread; two writers of the same file at once end with one of the two contents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/helpers/Result.h"
#include "platform/storage/FileLimits.h"

namespace dojo::platform {

class AtomicFile {
 public:
  // Writes into a temporary file beside `path` (".<name>.tmp-XXXXXX"), flushes it to disk,
  // renames it over `path` and flushes the folder. The folder must exist.
  static Status writeText(const std::filesystem::path& path, std::string_view text);
  static Status writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

  // Reads refuse a file larger than maxBytes before reading any of it (and one that grows past
  // it while read), with an error naming the file and the cap: the size of an outside file never
  // decides how much memory is taken. The default suits the game's own data files.
  static Result<std::string> readText(const std::filesystem::path& path,
                                      std::uint64_t maxBytes = dataFileMaxBytes);
  static Result<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& path,
                                                     std::uint64_t maxBytes = dataFileMaxBytes);
};

}  // namespace dojo::platform
