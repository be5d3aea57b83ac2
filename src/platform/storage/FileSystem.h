// The file system as the game sees it: existence, directory listings, parents and roots,
// drives, deletion, and names typed by the player turned into safe file names.
// Any thread; the operations are plain system calls.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/helpers/Result.h"

namespace dojo::platform {

class FileSystem {
 public:
  static bool exists(const std::filesystem::path& path);
  static bool isDirectory(const std::filesystem::path& path);
  static bool isFile(const std::filesystem::path& path);

  // Regular files of `folder` whose name matches a shell pattern such as "*.xml", in the
  // order the system lists them (callers that need an order sort). Not recursive.
  static Result<std::vector<std::filesystem::path>> listFiles(const std::filesystem::path& folder,
                                                              std::string_view pattern = "*");
  static Result<std::vector<std::filesystem::path>> listFolders(const std::filesystem::path& folder);

  static std::filesystem::path parent(const std::filesystem::path& path);
  static std::filesystem::path root(const std::filesystem::path& path);
  static bool isRoot(const std::filesystem::path& path);
  // What a file picker offers as starting points: "/" and the home folder when known.
  static std::vector<std::filesystem::path> drives();
  static std::filesystem::path homeFolder();

  static Status createFolders(const std::filesystem::path& folder);
  // Deletes a file (not a folder). A file that is already gone is no error.
  static Status deleteFile(const std::filesystem::path& path);
  // Renames without ever replacing an existing `to`; fails when `to` exists.
  static Status moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
  // `base` + `suffix` when no such file exists, else `base` + "-2" + `suffix`, "-3", ...
  static std::filesystem::path unusedPath(const std::filesystem::path& base, std::string_view suffix = "");

  // Turns any text into one path component that stays inside its folder: "/", "\", NUL and
  // control characters become "_", a name of only dots or an empty name becomes "_" for each
  // character (at least one), and the result is cut to 200 bytes on a UTF-8 boundary.
  static std::string safeFileName(std::string_view name);
  // True when `name` is already one such component (safeFileName would not change it).
  static bool isSafeFileName(std::string_view name);
};

}  // namespace dojo::platform
