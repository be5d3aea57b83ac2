// Reading and writing the level data files: enemy sets and chunk sets as XML text resources
// under "LevelSets/", parsed from downloaded text, saved under the data folder, and the two
// authoring templates. Main thread (the shared resources and data folders are read-only).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/helpers/Result.h"
#include "session/ChunkSet.h"
#include "session/EnemySet.h"

namespace dojo::platform {
class Resources;
struct DataFolders;
}  // namespace dojo::platform

namespace dojo::session {

// "LevelSets/" + the file name up to its first ".": "level3.xml" is "LevelSets/level3".
std::string levelSetResourcePath(std::string_view fileName);

// A missing enemy set logs "Not Load:" + its resource path. Fields absent from the file keep
// their defaults; malformed XML or a wrong root element fails with the parser's message.
platform::Result<EnemySet> loadEnemySet(std::string_view fileName);
platform::Result<EnemySet> loadEnemySet(std::string_view fileName, const platform::Resources& resources);
platform::Result<ChunkSet> loadChunkSet(std::string_view fileName);
platform::Result<ChunkSet> loadChunkSet(std::string_view fileName, const platform::Resources& resources);

platform::Result<EnemySet> parseEnemySet(std::string_view text);
platform::Result<ChunkSet> parseChunkSet(std::string_view text);

// Writes the set to data folder + "/" + path, creating the folders on the way. A path that is
// empty, absolute or climbs out with ".." is refused: the file always lands inside the folder.
platform::Status saveEnemySet(const EnemySet& set, std::string_view path);
platform::Status saveEnemySet(const EnemySet& set, std::string_view path,
                              const platform::DataFolders& folders);

// Authoring: five mob levels (ids 0 … 4) of three chunks, each chunk one left and one right
// placeholder entry three times; and the sequence 0, 0, 0, 0, 2, 1, 2, 0, 0.
EnemySet enemySetTemplate();
ChunkSet chunkSetTemplate();
platform::Status writeEnemySetTemplate(const std::filesystem::path& path);
platform::Status writeChunkSetTemplate(const std::filesystem::path& path);

}  // namespace dojo::session
