/*
 * Saves replay records as XML and reads them back, alone or as a listing of the whole folder.
 * Reading one file goes through text, XML and a check for finite numbers, and the first step that
 * fails gives the error. The listing runs that same path for many files in parallel, then gathers
 * the results on the calling thread, so logging and counting need no lock.
 */
#include "content/ReplayStore.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>

#include "platform/helpers/Log.h"
#include "platform/helpers/ParallelFor.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileReason.h"
#include "platform/storage/FileSystem.h"
#include "platform/xml/Xml.h"

namespace dojo::content {

namespace {

namespace fs = std::filesystem;
using platform::Error;
using platform::Result;

// Returns the first fault found, or nothing when every checked number is finite. XML text can
// parse into a NaN or an infinity, so a record that parsed is not yet fit to play. Positions in
// the messages count from 1: index 0 is reported as "spawn 1".
std::optional<std::string> nonFinite(const ReplayRecord& record) {
  auto bad = [](float value) { return !std::isfinite(value); };
  for (std::size_t i = 0; i < record.run.spawns.size(); ++i) {
    const session::RecordedSpawn& spawn = record.run.spawns[i];
    if (bad(spawn.time)) return "spawn " + std::to_string(i + 1) + " has no finite time";
    for (const session::SpawnEntry& entry : spawn.beatSpawn.entries) {
      if (bad(entry.boxForward) || bad(entry.boxBack))
        return "spawn " + std::to_string(i + 1) + " has an entry with a spacing that is not finite";
    }
  }
  for (std::size_t i = 0; i < record.run.actions.size(); ++i) {
    const session::RecordedAction& action = record.run.actions[i];
    if (bad(action.time)) return "action " + std::to_string(i + 1) + " has no finite time";
    if (bad(action.snapshot.fighterX))
      return "action " + std::to_string(i + 1) + " has no finite fighter position";
    for (const session::PositionStamp& stamp : action.snapshot.enemyStamps) {
      if (bad(stamp.x))
        return "action " + std::to_string(i + 1) + " has an enemy position that is not finite";
    }
  }
  if (bad(record.run.blastbeatTime)) return "blastbeatTime is not finite";
  return std::nullopt;
}

void logUnreadable(const std::string& why, const fs::path& file) {
  platform::log::error("REPLAY READ FAILD: " + why + "\nFILE: " + file.string());
}

}  // namespace

ReplayStore::ReplayStore(const fs::path& gameDataFolder) : folder_(gameDataFolder / folderName) {}

// The extension is added after the name is made safe, so shortening cannot cut it off. Names that
// become the same safe name share one file, and the later save replaces the earlier.
std::string ReplayStore::fileNameFor(std::string_view name) {
  return platform::FileSystem::safeFileName("replay_" + std::string(name)) + ".xml";
}

Result<fs::path> ReplayStore::saveReplay(const ReplayRecord& record) const {
  const fs::path file = folder_ / fileNameFor(record.name);
  platform::Status written = platform::FileSystem::createFolders(folder_);
  // Tried only when the folder is there; otherwise the folder's own error is kept and reported
  // below.
  if (written) written = platform::AtomicFile::writeText(file, platform::toXml(record));
  if (!written) {
    platform::log::error("The replay \"" + record.name + "\" is not saved: " + written.error());
    return written.failed();
  }
  platform::log::info("Replay saved: " + file.string());
  return file;
}

Result<ReplayRecord> ReplayStore::readReplay(const fs::path& file) {
  Result<std::string> text = platform::AtomicFile::readText(file);
  if (!text) return text.failed();
  // Prepared once for both failures below: the player reads the same translated reason, while the
  // error text tells bad XML from a bad number.
  const platform::Reason damaged = platform::fileReason("reason_replay_damaged", file);
  platform::XmlResult<ReplayRecord> record = platform::fromXml<ReplayRecord>(*text);
  if (!record) return Error{record.error(), damaged};
  if (auto fault = nonFinite(*record)) return Error{*fault, damaged};
  return std::move(*record);
}

ReplayListing ReplayStore::loadAllReplays() const {
  ReplayListing listing;
  if (!platform::FileSystem::isDirectory(folder_)) return listing;
  // Every entry named "*.xml", files or not: a folder or a pipe by that name is reported too.
  std::vector<fs::path> files;
  std::error_code error;
  // The error_code overloads keep a folder that fails midway from throwing; the loop ends and the
  // error is handled below.
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".xml") files.push_back(it->path());
  }
  // A folder that cannot be read to its end gives an empty listing, not a partial one, and counts
  // no unreadable file.
  if (error) {
    logUnreadable(error.message(), folder_);
    return listing;
  }
  // Directory order is unspecified, so sorting is what makes the listing stable.
  std::sort(files.begin(), files.end());
  // Each file is read and checked whole on its own core; only what the list shows is kept,
  // and the results are taken (and logged) in file-name order.
  std::vector<std::optional<Result<ReplayEntry>>> read(files.size());
  // Each call writes only the slot of its own index, and the vector keeps its size, so the slots
  // need no lock. The lambda holds references to locals, so all calls must have ended before the
  // loop below.
  platform::parallelFor(files.size(), 0, [&](std::size_t i) {
    Result<ReplayRecord> record = readReplay(files[i]);
    if (!record) {
      // Only the message is kept, since the listing logs it and shows no translated reason.
      read[i].emplace(Error{record.error()});
      return;
    }
    read[i].emplace(ReplayEntry{files[i], std::move(record->name), std::move(record->levelName),
                                record->isCustomTrack, record->difficulty});
  });
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Both branches above fill the slot, so it holds either an entry or an error here.
    Result<ReplayEntry>& entry = *read[i];
    if (!entry) {
      logUnreadable(entry.error(), files[i]);
      ++listing.unreadable;
      continue;
    }
    listing.replays.push_back(std::move(*entry));
  }
  return listing;
}

std::vector<ReplayEntry> replaysForLevel(const std::vector<ReplayEntry>& replays,
                                         std::string_view levelName) {
  std::vector<ReplayEntry> chosen;
  for (const ReplayEntry& entry : replays) {
    // The custom flag is tested as well as the name, because a custom track's entry could carry
    // any level name.
    if (!entry.isCustomTrack && entry.levelName == levelName) chosen.push_back(entry);
  }
  return chosen;
}

}  // namespace dojo::content
