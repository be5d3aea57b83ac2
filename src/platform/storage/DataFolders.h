// Where the game keeps its files: the game data folder (preferences, replays, custom tracks,
// log) and the persistent data folder (analysis cache). Resolved once at start-up.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/helpers/Result.h"

namespace dojo::platform {

struct DataFolders {
  std::filesystem::path gameData;
  std::filesystem::path persistentData;

  std::filesystem::path preferencesFile() const { return gameData / "preferences.db"; }
  std::filesystem::path logFile() const { return gameData / "downbeat.log"; }

  // Reads an environment variable; empty optional when unset.
  using Environment = std::function<std::optional<std::string>(const char* name)>;

  // An override folder (from --data-dir, else $DOJO_DATA_DIR) gives DIR/data and DIR/cache;
  // otherwise $XDG_DATA_HOME/downbeat-dojo and $XDG_CACHE_HOME/downbeat-dojo, falling back
  // to ~/.local/share and ~/.cache when a variable is unset, empty or not absolute.
  static DataFolders resolve(std::string_view overrideDir, const Environment& environment);
  static DataFolders resolve(std::string_view overrideDir = {});

  // Creates both folders when missing.
  Status create() const;

  // The folders of this run, set by the program at start-up; before that, resolved from the
  // process environment (and not created).
  static const DataFolders& current();
  static void setCurrent(DataFolders folders);
};

}  // namespace dojo::platform
