/*
 * Turns level sets into XML text and back. Loading goes from file name to resource path to text to
 * parsed set through templates that enemy and chunk sets share, and a parse failure gains context
 * at each step on its way up. Saving checks the path first, then creates the folders, then writes
 * the file. The overloads without a Resources or DataFolders argument pass the shared ones on to
 * the full versions, so the work is done in one place.
 */
#include "session/LevelSets.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "platform/helpers/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Resources.h"
#include "platform/xml/Xml.h"

namespace dojo::session {

namespace {

template <class Set>
platform::Result<Set> parseSet(std::string_view text) {
  auto parsed = platform::fromXml<Set>(text);
  // The parse functions have no path to report, so the set's xmlName in front of the parser's
  // message tells which kind of set failed.
  if (!parsed) return platform::Error{std::string(Set::xmlName) + ": " + parsed.error()};
  return parsed;
}

template <class Set>
platform::Result<Set> loadSet(std::string_view fileName, const platform::Resources& resources) {
  const std::string resourcePath = levelSetResourcePath(fileName);
  auto text = resources.loadText(resourcePath);
  if (!text) {
    // Only a missing enemy set is logged here; a missing chunk set shows up just as the returned
    // failure.
    if constexpr (std::is_same_v<Set, EnemySet>) platform::log::error("Not Load:" + resourcePath);
    return text.failed();
  }
  auto parsed = parseSet<Set>(text.value());
  // The message now reads resource path, xmlName, parser's words. The Reason carries the path
  // again as a separate parameter.
  if (!parsed)
    return platform::Error{resourcePath + ": " + parsed.error(),
                           platform::Reason{"reason_game_data_damaged", {{"path", resourcePath}}}};
  return parsed;
}

// Relative, without ".." or empty components, NUL or "\": it can only name a file below the folder.
bool staysInside(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The <= gives a path that ends in "/" one more round: for "a/" the second round starts at 2,
  // finds an empty component and refuses it. For "a/b" start moves from 0 to 2 to 4 and the loop
  // ends.
  while (start <= path.size()) {
    // find gives npos for the last component; min turns that into the end of the path.
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Logs a failure and still returns it. The path is used as given, without the check that
// saveEnemySet makes.
platform::Status writeTemplate(const std::filesystem::path& path, const std::string& text) {
  platform::Status written = platform::AtomicFile::writeText(path, text);
  if (!written) platform::log::error("Cannot write template " + path.string() + ": " + written.error());
  return written;
}

}  // namespace

std::string levelSetResourcePath(std::string_view fileName) {
  // Without a dot find gives npos, and substr then keeps the whole name.
  return "LevelSets/" + std::string(fileName.substr(0, fileName.find('.')));
}

platform::Result<EnemySet> loadEnemySet(std::string_view fileName) {
  return loadEnemySet(fileName, platform::Resources::shared());
}

platform::Result<EnemySet> loadEnemySet(std::string_view fileName, const platform::Resources& resources) {
  return loadSet<EnemySet>(fileName, resources);
}

platform::Result<ChunkSet> loadChunkSet(std::string_view fileName) {
  return loadChunkSet(fileName, platform::Resources::shared());
}

platform::Result<ChunkSet> loadChunkSet(std::string_view fileName, const platform::Resources& resources) {
  return loadSet<ChunkSet>(fileName, resources);
}

platform::Result<EnemySet> parseEnemySet(std::string_view text) { return parseSet<EnemySet>(text); }

platform::Result<ChunkSet> parseChunkSet(std::string_view text) { return parseSet<ChunkSet>(text); }

platform::Status saveEnemySet(const EnemySet& set, std::string_view path) {
  return saveEnemySet(set, path, platform::DataFolders::current());
}

platform::Status saveEnemySet(const EnemySet& set, std::string_view path,
                              const platform::DataFolders& folders) {
  if (!staysInside(path)) {
    const std::string message =
        "Refusing to save an enemy set outside the data folder: \"" + std::string(path) + "\"";
    platform::log::error(message);
    return platform::Error{message};
  }
  // The check has to come before this join: with an absolute right-hand side, / drops gameData and
  // keeps only the other path.
  const std::filesystem::path file = folders.gameData / std::filesystem::path(std::string(path));
  platform::Status folder = platform::FileSystem::createFolders(file.parent_path());
  // If the folders cannot be made the write is skipped and their error becomes the result, so the
  // one log line below covers both failures.
  platform::Status saved = folder ? platform::AtomicFile::writeText(file, platform::toXml(set)) : folder;
  if (!saved) platform::log::error("Cannot save enemy set " + file.string() + ": " + saved.error());
  return saved;
}

EnemySet enemySetTemplate() {
  EnemySet set;
  for (int id = 0; id < 5; ++id) {
    MobLevel level;
    level.difficultyId = id;
    for (int j = 0; j < 3; ++j) {
      // For id 1 and j 2 the left entry reads "Mob Level1 Chunk2 PATH (left)".
      const std::string path = "Mob Level" + std::to_string(id) + " Chunk" + std::to_string(j) + " PATH ";
      BeatSpawn beat;
      beat.entries.push_back(SpawnEntry{.path = path + "(left)", .isLeft = true});
      beat.entries.push_back(SpawnEntry{.path = path + "(right)", .isLeft = false});
      // The list copies the same beat three times, which makes 5 × 3 × 3 = 45 beats and 90 entries
      // in the whole template.
      level.chunks.push_back(Chunk{.beatSpawns = {beat, beat, beat}});
    }
    set.mobLevels.push_back(std::move(level));
  }
  return set;
}

ChunkSet chunkSetTemplate() { return ChunkSet{.difficultySequence = {0, 0, 0, 0, 2, 1, 2, 0, 0}}; }

platform::Status writeEnemySetTemplate(const std::filesystem::path& path) {
  return writeTemplate(path, platform::toXml(enemySetTemplate()));
}

platform::Status writeChunkSetTemplate(const std::filesystem::path& path) {
  return writeTemplate(path, platform::toXml(chunkSetTemplate()));
}

}  // namespace dojo::session
