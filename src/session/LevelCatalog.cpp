/*
 * Reads the level catalogue from its XML resource and answers lookups in it. Loading fetches the
 * text, parses it and checks the levels in list order, stopping at the first fault, so a caller
 * gets either a fully checked catalogue or an error. The order of the list matters afterwards,
 * since a level's successor is simply the next entry.
 */
#include "session/LevelCatalog.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "platform/helpers/Log.h"
#include "platform/storage/Resources.h"
#include "platform/xml/Xml.h"

namespace dojo::session {

namespace {

// Why the level cannot be played, or empty.
std::string faultOf(const CatalogLevel& level) {
  if (level.levelName.empty()) return "has no levelName";
  if (level.enemySetFile.empty() || level.enemySetFileHard.empty() || level.chunkSetFile.empty()) {
    return "lacks a set file";
  }
  if (level.song.name.empty()) return "has no song name";
  // Written as a negated range so that a NaN tempo, for which both comparisons are false, is
  // refused too.
  if (!(level.bpm >= 1 && level.bpm < 200)) return "has a tempo outside 1 … 199 bpm";
  if (level.song.bars < 1) return "has a song without bars";
  // Compared in 64 bits: 4294967295 is accepted and 4294967296 is refused instead of wrapping to
  // 0.
  if (level.song.seed < 0 || level.song.seed > std::int64_t{UINT32_MAX}) return "has a seed outside 32 bits";
  return {};
}

}  // namespace

// The pointer leads into `levels` and holds only as long as that vector is not changed.
const CatalogLevel* LevelCatalog::find(std::string_view levelName) const {
  const auto it = std::find_if(levels.begin(), levels.end(),
                               [&](const CatalogLevel& level) { return level.levelName == levelName; });
  return it == levels.end() ? nullptr : &*it;
}

std::string LevelCatalog::nextLevelKey(std::string_view levelName) const {
  const CatalogLevel* level = find(levelName);
  // find returns an address inside the vector, so the next address equals the end exactly for the
  // last level; it must not be read then.
  if (level == nullptr || level + 1 == levels.data() + levels.size()) return {};
  return (level + 1)->leaderboardName;
}

platform::Result<LevelCatalog> parseLevelCatalog(std::string_view text) {
  auto catalog = platform::fromXml<LevelCatalog>(text);
  if (!catalog) return platform::Error{"level catalogue: " + catalog.error()};
  if (catalog->levels.empty()) return platform::Error{"level catalogue: no levels"};
  std::set<std::string> names;
  for (std::size_t i = 0; i < catalog->levels.size(); ++i) {
    const CatalogLevel& level = catalog->levels[i];
    std::string fault = faultOf(level);
    // insert reports false when the name is already in the set, so the later of two equal names is
    // the one blamed.
    if (fault.empty() && !names.insert(level.levelName).second)
      fault = "repeats the levelName " + level.levelName;
    if (!fault.empty()) {
      return platform::Error{"level catalogue: level " + std::to_string(i + 1) + " " + fault};
    }
  }
  return catalog;
}

platform::Result<LevelCatalog> loadLevelCatalog() { return loadLevelCatalog(platform::Resources::shared()); }

platform::Result<LevelCatalog> loadLevelCatalog(const platform::Resources& resources) {
  auto text = resources.loadText(levelCatalogResource);
  if (!text) {
    platform::log::error("Cannot load the level catalogue: " + text.error());
    return text.failed();
  }
  auto catalog = parseLevelCatalog(text.value());
  // A text that was read but does not parse gets the damaged-data reason with the resource path,
  // while a failed read above keeps the reason of the resource loader.
  if (!catalog) {
    platform::log::error("Cannot load the level catalogue: " + catalog.error());
    return platform::Error{catalog.error(), platform::Reason{"reason_game_data_damaged",
                                                             {{"path", std::string(levelCatalogResource)}}}};
  }
  return catalog;
}

}  // namespace dojo::session
