/*
 * Turns command-line inputs into one flat list of files and a list of problems. A directory is
 * walked with error codes, so an unreadable one adds a problem and the search goes on with the
 * next input. Only names found inside folders are filtered by extension.
 */
#include "app/MusicFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace dojo::app {

namespace fs = std::filesystem;

bool hasMusicExtension(const std::string& path) {
  static constexpr std::array<const char*, 4> kExtensions{".mp3", ".wav", ".flac", ".ogg"};
  // Only the last extension counts, lower-cased before the lookup: "Song.MP3" gives ".mp3" and
  // passes, "a.mp3.txt" gives ".txt" and does not.
  std::string extension = fs::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

namespace {

void searchFolder(const fs::path& folder, MusicFileSearch& found) {
  std::vector<std::string> files;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  if (error) {
    found.problems.push_back(folder.string() + ": " + error.message());
    return;
  }
  for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
    if (error) {
      found.problems.push_back(it->path().string() + ": " + error.message());
      error.clear();
      continue;
    }
    // Kept apart from the walk's own error: an entry whose type cannot be read is skipped without
    // ending the walk.
    std::error_code kind;
    if (it->is_regular_file(kind) && hasMusicExtension(it->path().string()))
      files.push_back(it->path().string());
  }
  // A failed increment leaves the iterator at the end, so the error is reported here and the files
  // found before it are kept.
  if (error) found.problems.push_back(folder.string() + ": " + error.message());
  // Directory order is unspecified. Sorting before the append keeps earlier inputs in front.
  std::sort(files.begin(), files.end());
  found.files.insert(found.files.end(), files.begin(), files.end());
}

}  // namespace

MusicFileSearch findMusicFiles(const std::vector<std::string>& inputs) {
  MusicFileSearch found;
  for (const std::string& input : inputs) {
    std::error_code error;
    // A named file goes to the decoder whatever it is: it refuses what is not a regular file
    // with its own message, as for a single file.
    if (fs::is_directory(input, error))
      searchFolder(input, found);
    else
      found.files.push_back(input);
  }
  return found;
}

}  // namespace dojo::app
