/*
 * Finds data files by a path relative to the roots and reads them. A path is checked first, then
 * tried under each root in order; candidates gathers the matches, resolve takes the first, and the
 * two loaders hand that one to AtomicFile. list works the other way, turning the files of a folder
 * back into resource paths. The roots are set in the constructor and not changed here afterwards.
 */
#include "platform/storage/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <set>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileLimits.h"
#include "platform/storage/FileSystem.h"

namespace dojo::platform {
namespace fs = std::filesystem;

namespace {

// Resource paths come from data files and downloads: they may only walk down from a root.
bool isValidResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos ||
      path.find('\\') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/" start becomes 2, equal to the
  // size, and the last part is empty. For "a/b" start ends at 4, past the size 3, and the loop
  // stops.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

fs::path executableFolder() {
  std::string buffer(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink adds no terminator and cuts a long target silently, so a result that fills the buffer
  // may be incomplete and is dropped like a failure; standardRoots skips the empty path.
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
  buffer.resize(static_cast<std::size_t>(length));
  return fs::path(buffer).parent_path();
}

std::string searchedRoots(const std::vector<fs::path>& roots) {
  if (roots.empty()) return "no resource folder";
  std::string text;
  for (const auto& root : roots) text += (text.empty() ? "" : ", ") + root.string();
  return text;
}

}  // namespace

Resources::Resources(std::vector<fs::path> roots) : roots_(std::move(roots)) {}

std::vector<fs::path> Resources::standardRoots() {
  std::vector<fs::path> candidates;
  if (fs::path exe = executableFolder(); !exe.empty()) {
    // The ".." is folded in the text alone: /opt/bin gives /opt/share/downbeat-dojo, which can
    // then compare equal to a candidate below.
    candidates.push_back((exe / ".." / "share" / "downbeat-dojo").lexically_normal());
  }
  candidates.emplace_back(DOJO_SOURCE_DATA_DIR);
  candidates.emplace_back(DOJO_INSTALL_DATA_DIR);
  std::vector<fs::path> roots;
  for (auto& candidate : candidates) {
    if (FileSystem::isDirectory(candidate) &&
        std::find(roots.begin(), roots.end(), candidate) == roots.end()) {
      roots.push_back(std::move(candidate));
    }
  }
  return roots;
}

const Resources& Resources::shared() {
  // Built on the first call, once even with several threads; a folder created later is not picked
  // up.
  static const Resources instance(standardRoots());
  return instance;
}

const std::vector<std::string_view>& Resources::textExtensions() {
  static const std::vector<std::string_view> extensions{".xml", ".txt", ".json"};
  return extensions;
}

std::vector<fs::path> Resources::candidates(std::string_view resourcePath,
                                            const std::vector<std::string_view>& extensions) const {
  std::vector<fs::path> found;
  if (!isValidResourcePath(resourcePath)) return found;
  const fs::path relative(resourcePath);
  const std::string stem = relative.filename().string();
  for (const auto& root : roots_) {
    const fs::path exact = root / relative;
    if (FileSystem::isFile(exact)) found.push_back(exact);
    if (!extensions.empty()) {
      for (std::string_view extension : extensions) {
        fs::path withExtension = exact;
        // Appends instead of replacing, so "song.v2" is tried as "song.v2.xml", not "song.xml".
        withExtension += extension;
        if (FileSystem::isFile(withExtension)) found.push_back(std::move(withExtension));
      }
      continue;
    }
    auto files = FileSystem::listFiles(exact.parent_path());
    if (!files) continue;
    std::vector<fs::path> matches;
    for (auto& file : files.value()) {
      const std::string name = file.filename().string();
      // For the stem "abc" this takes abc.xml but not abcd.xml, "abc." or abc.tar.gz: a dot must
      // follow the stem, then at least one character and no second dot.
      if (name.size() > stem.size() + 1 && name.compare(0, stem.size(), stem) == 0 &&
          name[stem.size()] == '.' && name.find('.', stem.size() + 1) == std::string::npos) {
        matches.push_back(std::move(file));
      }
    }
    // Sorted within this root only, so files of an earlier root stay ahead.
    std::sort(matches.begin(), matches.end());
    found.insert(found.end(), matches.begin(), matches.end());
  }
  return found;
}

Result<fs::path> Resources::resolve(std::string_view resourcePath,
                                    const std::vector<std::string_view>& extensions) const {
  // candidates gives an empty result for a bad path too; checking here keeps that error apart from
  // a file that was not found.
  if (!isValidResourcePath(resourcePath)) {
    return Error{"invalid resource path \"" + std::string(resourcePath) + "\"",
                 Reason{"reason_game_data_missing", {{"path", std::string(resourcePath)}}}};
  }
  auto found = candidates(resourcePath, extensions);
  if (found.empty()) {
    return Error{
        "resource not found: " + std::string(resourcePath) + " (searched " + searchedRoots(roots_) + ")",
        Reason{"reason_game_data_missing", {{"path", std::string(resourcePath)}}}};
  }
  return std::move(found.front());
}

Result<std::string> Resources::loadText(std::string_view resourcePath) const {
  auto path = resolve(resourcePath, textExtensions());
  if (!path) return path.failed();
  return AtomicFile::readText(path.value(), dataFileMaxBytes);
}

Result<std::vector<std::uint8_t>> Resources::loadBytes(
    std::string_view resourcePath, const std::vector<std::string_view>& extensions) const {
  auto path = resolve(resourcePath, extensions);
  if (!path) return path.failed();
  return AtomicFile::readBytes(path.value());
}

std::vector<std::string> Resources::list(std::string_view folder) const {
  std::set<std::string> names;
  if (!isValidResourcePath(folder)) return {};
  for (const auto& root : roots_) {
    auto files = FileSystem::listFiles(root / folder);
    if (!files) continue;
    for (const auto& file : files.value()) {
      const std::string name = file.filename().string();
      if (name.empty() || name.front() == '.') continue;
      // The set sorts and merges: a.xml and a.txt, or a.xml in two roots, give one "folder/a".
      names.insert(std::string(folder) + "/" + file.stem().string());
    }
  }
  return {names.begin(), names.end()};
}

}  // namespace dojo::platform
