// A tool run's data folder: the one asked for, or a temporary one made for the run and removed
// with everything in it when the run ends, so the player's own data stay untouched.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace dojo::app {

// A folder of the run's own, removed with everything in it when the run ends.
class RunFolder {
 public:
  explicit RunFolder(const std::string& dataDir) {
    if (!dataDir.empty()) {
      path_ = dataDir;
      return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "downbeat-autoplay-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    temporary_ = true;
  }
  ~RunFolder() {
    if (!temporary_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool temporary_ = false;
};

}  // namespace dojo::app
