// Saved runs on disk: the folder "replays" under the game's data folder, one XML file per
// replay named after the typed name. Writes are atomic and stay inside the folder whatever the
// name; reading never changes or deletes a file. Main thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/ReplayEntry.h"
#include "content/ReplayListing.h"
#include "content/ReplayRecord.h"
#include "platform/helpers/Result.h"

namespace dojo::content {

class ReplayStore {
 public:
  static constexpr std::string_view folderName = "replays";

  explicit ReplayStore(const std::filesystem::path& gameDataFolder);

  const std::filesystem::path& folder() const { return folder_; }

  // "replay_" + name made one safe file name, + ".xml": a name with "/" or ".." stays in the
  // folder, a long one is cut before the extension.
  static std::string fileNameFor(std::string_view name);

  // Writes the record as fileNameFor(record.name) in the folder (made when missing), replacing
  // a file of that name. A failed write leaves the old file whole and says why (logged).
  platform::Result<std::filesystem::path> saveReplay(const ReplayRecord& record) const;

  // Every "*.xml" entry of the folder, in file-name order (none when the folder is missing).
  // An entry that is no readable replay (not a file, unreadable, too large, not a replay, an
  // unknown value name, a time or position that is not a finite number) is logged as
  // "REPLAY READ FAILD: <why>\nFILE: <path>" and counted in `unreadable`.
  ReplayListing loadAllReplays() const;

  // Reads and checks one replay file.
  static platform::Result<ReplayRecord> readReplay(const std::filesystem::path& file);

 private:
  std::filesystem::path folder_;
};

// The listed replays of a catalogue level, in listing order: never those of custom tracks.
std::vector<ReplayEntry> replaysForLevel(const std::vector<ReplayEntry>& replays, std::string_view levelName);

}  // namespace dojo::content
