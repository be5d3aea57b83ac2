/*
 * Works out the two folders from an override, the environment or the home folder, and holds one
 * pair for the whole process. The resolve with an environment argument makes the choice through a
 * lookup function; the shorter one feeds it getenv. current() and setCurrent() share one
 * mutex-guarded static. Choosing folders touches nothing on disk; that is left to create().
 */
#include "platform/storage/DataFolders.h"

#include <cstdlib>
#include <mutex>

#include "platform/storage/FileSystem.h"

namespace dojo::platform {
namespace fs = std::filesystem;

namespace {

constexpr const char* folderName = "downbeat-dojo";

fs::path absoluteOrKeep(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  // The normal form drops "." and ".." by text alone, without following links: "../x" seen from
  // /home/a becomes /home/x.
  return ec ? path : absolute.lexically_normal();
}

// The base directory variables only count when set to an absolute path.
fs::path xdgBase(const DataFolders::Environment& environment, const char* variable,
                 const fs::path& fallbackBelowHome) {
  if (auto value = environment(variable); value && !value->empty() && (*value)[0] == '/') {
    return fs::path(*value);
  }
  fs::path home;
  if (auto value = environment("HOME"); value && !value->empty() && (*value)[0] == '/') {
    home = *value;
  } else {
    // This looks at the process's own HOME, whatever the given environment says, then at the
    // password database.
    home = FileSystem::homeFolder();
  }
  return home / fallbackBelowHome;
}

struct CurrentFolders {
  std::mutex mutex;
  std::optional<DataFolders> folders;
};

CurrentFolders& currentFolders() {
  static CurrentFolders state;
  return state;
}

}  // namespace

DataFolders DataFolders::resolve(std::string_view overrideDir, const Environment& environment) {
  std::string chosen(overrideDir);
  if (chosen.empty()) chosen = environment("DOJO_DATA_DIR").value_or("");
  if (!chosen.empty()) {
    // A relative override is tied to the working directory of this moment, so a later change of
    // directory does not move the folders.
    const fs::path root = absoluteOrKeep(chosen);
    return {root / "data", root / "cache"};
  }
  return {xdgBase(environment, "XDG_DATA_HOME", ".local/share") / folderName,
          xdgBase(environment, "XDG_CACHE_HOME", ".cache") / folderName};
}

DataFolders DataFolders::resolve(std::string_view overrideDir) {
  return resolve(overrideDir, [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
}

Status DataFolders::create() const {
  if (Status status = FileSystem::createFolders(gameData); !status) return status;
  return FileSystem::createFolders(persistentData);
}

const DataFolders& DataFolders::current() {
  CurrentFolders& state = currentFolders();
  std::lock_guard lock(state.mutex);
  // Resolved at most once: later calls return the stored pair without reading the environment
  // again.
  if (!state.folders) state.folders = resolve();
  return *state.folders;
}

void DataFolders::setCurrent(DataFolders folders) {
  CurrentFolders& state = currentFolders();
  std::lock_guard lock(state.mutex);
  state.folders = std::move(folders);
}

}  // namespace dojo::platform
