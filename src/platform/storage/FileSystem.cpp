/*
 * Wraps std::filesystem and a few POSIX calls so that failures come back as values instead of
 * exceptions. Queries answer false on an error, while listings and changes return an Error built
 * by fileError. Both listings run through listEntries with a different filter. unusedPath only
 * proposes a free name; moveWithoutReplacing is what refuses a taken one at the moment of the
 * move.
 */
#include "platform/storage/FileSystem.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/storage/FileReason.h"

namespace dojo::platform {
namespace fs = std::filesystem;

namespace {

template <class Keep>
Result<std::vector<fs::path>> listEntries(const fs::path& folder, Keep keep) {
  std::vector<fs::path> entries;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return fileError(FileAction::List, "cannot list", folder, ec);
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (keep(*it)) entries.push_back(it->path());
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops as if finished;
  // without this check a partial listing would pass for a complete one.
  if (ec) return fileError(FileAction::List, "cannot list", folder, ec);
  return entries;
}

constexpr std::size_t maxNameBytes = 200;

// Takes an unsigned char because a signed one would make UTF-8 bytes from 0x80 up negative, and so
// below 0x20.
bool isUnsafeByte(unsigned char c) { return c < 0x20 || c == 0x7f || c == '/' || c == '\\'; }

}  // namespace

bool FileSystem::exists(const fs::path& path) {
  std::error_code ec;
  // Links are followed, so a link whose target is gone does not exist here; unusedPath looks at
  // the link itself.
  return fs::exists(path, ec);
}

bool FileSystem::isDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool FileSystem::isFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

Result<std::vector<fs::path>> FileSystem::listFiles(const fs::path& folder, std::string_view pattern) {
  const std::string glob(pattern);
  return listEntries(folder, [&](const fs::directory_entry& entry) {
    std::error_code ec;
    // With no flags "*" also matches names that start with a dot. An entry whose type cannot be
    // read is left out and does not fail the listing.
    return entry.is_regular_file(ec) && fnmatch(glob.c_str(), entry.path().filename().c_str(), 0) == 0;
  });
}

Result<std::vector<fs::path>> FileSystem::listFolders(const fs::path& folder) {
  return listEntries(folder, [](const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_directory(ec);
  });
}

fs::path FileSystem::parent(const fs::path& path) {
  fs::path trimmed = path.lexically_normal();
  // Without this step the parent of "a/b/" would come out as "a/b" instead of "a". A root is left
  // as it is.
  if (!trimmed.has_filename() && trimmed.has_parent_path() && trimmed != trimmed.root_path()) {
    trimmed = trimmed.parent_path();  // "a/b/" names the folder b
  }
  return trimmed.parent_path();
}

fs::path FileSystem::root(const fs::path& path) { return path.root_path(); }

bool FileSystem::isRoot(const fs::path& path) {
  const fs::path normal = path.lexically_normal();
  // The root path of an empty path is empty too, so without the first test an empty path would
  // count as a root.
  return !normal.empty() && normal == normal.root_path();
}

fs::path FileSystem::homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  // The password database is the fallback for sessions started without HOME.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

std::vector<fs::path> FileSystem::drives() {
  std::vector<fs::path> result{"/"};
  if (fs::path home = homeFolder(); !home.empty() && home != "/") result.push_back(home);
  return result;
}

Status FileSystem::createFolders(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Success is judged by ec, not by the returned bool, which is also false when the folder was
  // already there.
  if (ec) return fileError(FileAction::CreateFolder, "cannot create folder", folder, ec);
  return {};
}

Status FileSystem::deleteFile(const fs::path& path) {
  // unlink refuses a folder, whereas fs::remove would delete an empty one.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    return fileError(FileAction::Delete, "cannot delete", path, errno);
  return {};
}

Status FileSystem::moveWithoutReplacing(const fs::path& from, const fs::path& to) {
  // The kernel checks and renames in one step, so no other process can create the target in
  // between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  const int error = errno;
  // Only these two codes lead to the fallback; any other, such as EEXIST for a taken name, is the
  // final answer.
  if (error != EINVAL && error != ENOSYS) return fileError(FileAction::Move, "cannot move", from, error);
  // File systems without RENAME_NOREPLACE: a hard link fails on an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) return fileError(FileAction::Move, "cannot move", from, errno);
  // The new name exists before the old one goes, so the content has a name at every moment; if
  // this fails, it keeps both.
  if (::unlink(from.c_str()) != 0)
    return fileError(FileAction::Move, "cannot remove after moving", from, errno);
  return {};
}

fs::path FileSystem::unusedPath(const fs::path& base, std::string_view suffix) {
  fs::path candidate = base.string() + std::string(suffix);
  const auto occupied = [](const fs::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as taken. An error other
    // than "not found" does as well.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
  };
  // Bounded: a folder that cannot be searched makes every name look taken.
  for (int n = 2; occupied(candidate) && n < 100000; ++n) {
    candidate = base.string() + "-" + std::to_string(n) + std::string(suffix);
  }
  // Nothing is reserved, and once the bound is reached the last candidate is returned even if
  // taken, so the caller's own operation must refuse an existing name.
  return candidate;
}

std::string FileSystem::safeFileName(std::string_view name) {
  std::string result;
  result.reserve(name.size());
  for (char c : name) result.push_back(isUnsafeByte(static_cast<unsigned char>(c)) ? '_' : c);
  if (result.size() > maxNameBytes) {
    // result[cut] is the first byte to be dropped. If a three-byte character fills bytes 199 to
    // 201, cut steps from 200 back to 199 and the whole character goes.
    std::size_t cut = maxNameBytes;
    // Step back over UTF-8 continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(result[cut]) & 0xC0) == 0x80) --cut;
    result.resize(cut);
  }
  // "." and ".." hold no unsafe byte, yet name the folder itself and its parent. The test follows
  // the cut because cutting can leave only dots: 200 dots and an "a" become 200 underscores.
  if (result.find_first_not_of('.') == std::string::npos)
    result.assign(std::max<std::size_t>(1, result.size()), '_');
  return result;
}

bool FileSystem::isSafeFileName(std::string_view name) { return safeFileName(name) == name; }

}  // namespace dojo::platform
