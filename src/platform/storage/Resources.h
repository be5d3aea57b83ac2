// Resources by path without extension ("LevelSets/abc" finds LevelSets/abc.xml) under the
// game's data folders: next to an installed binary (<exe>/../share/downbeat-dojo), the
// source tree's data/, and the configured install folder, first match winning. Loaders of
// other kinds (audio, images) resolve a path with their own extensions and read the file.
// Any thread (read-only after construction).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/helpers/Result.h"

namespace dojo::platform {

class Resources {
 public:
  explicit Resources(std::vector<std::filesystem::path> roots);

  // The existing standard folders, in search order.
  static std::vector<std::filesystem::path> standardRoots();
  // Over the standard folders.
  static const Resources& shared();

  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // Every file the resource path names, in search order: per root, the path as given when it
  // names a file, then the path plus each extension in order (".xml"); with no extensions,
  // every file whose name is the last component plus some extension, sorted. A path that is
  // absolute or contains "..", "." or empty components, NUL or "\" names nothing.
  std::vector<std::filesystem::path> candidates(std::string_view resourcePath,
                                                const std::vector<std::string_view>& extensions = {}) const;
  // The first candidate, or an error naming the path and the folders searched.
  Result<std::filesystem::path> resolve(std::string_view resourcePath,
                                        const std::vector<std::string_view>& extensions = {}) const;

  // Text resources: ".xml", ".txt", ".json", in this order of preference; a file above
  // dataFileMaxBytes (platform/storage/FileLimits.h) is refused unread.
  Result<std::string> loadText(std::string_view resourcePath) const;
  Result<std::vector<std::uint8_t>> loadBytes(std::string_view resourcePath,
                                              const std::vector<std::string_view>& extensions = {}) const;

  // The resource paths (folder + "/" + name without extension) of the files directly in a
  // resource folder across all roots, sorted, each once.
  std::vector<std::string> list(std::string_view folder) const;

  static const std::vector<std::string_view>& textExtensions();

 private:
  std::vector<std::filesystem::path> roots_;
};

}  // namespace dojo::platform
