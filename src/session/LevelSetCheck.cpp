/*
 * Walks parsed level sets and turns each finding into a pair of a place and a message, without
 * changing the sets. checkLevelSet is the entry for raw text: it reads the root element's name,
 * picks the matching parser and passes the parsed set to checkEnemySet or checkChunkSet. The
 * helpers append to one problem list handed down by reference, and the place text grows on the way
 * from mob level to chunk, beat and entry. Findings go into that list and never stop a check; only
 * text that cannot be parsed, or a wrong pairing of sets, comes back as an Error.
 */
#include "session/LevelSetCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlValues.h"
#include "session/ChunkSet.h"
#include "session/EnemyKinds.h"
#include "session/EnemySet.h"
#include "session/LevelSets.h"

namespace dojo::session {

namespace {

// Index 0 with id 2 gives "mob level 1 (difficultyId 2)"; the position keeps levels that share an
// id apart.
std::string mobLevelName(std::size_t index, const MobLevel& level) {
  return "mob level " + std::to_string(index + 1) + " (difficultyId " + std::to_string(level.difficultyId) +
         ")";
}

std::string number(float value) { return platform::xml::formatFloat(value); }

// A NaN compares false with everything; an infinity is no loudness a track has.
void checkMagnitude(std::string_view name, float value, const std::string& where,
                    std::vector<LevelSetProblem>& problems) {
  if (std::isfinite(value)) return;
  problems.push_back({where, std::string(name) + " " + number(value) + " is not a finite number: " +
                                 (std::isnan(value) ? "no loudness falls in the band"
                                                    : "the band has no end on that side")});
}

// The spawner keeps the larger of the two gaps: a negative one counts as none, NaN loses every
// comparison, and an infinite one pushes the enemy behind out of the arena.
void checkGap(std::string_view name, float value, const std::string& where,
              std::vector<LevelSetProblem>& problems) {
  // This test has to come first: NaN < 0 is false, so a NaN gap would otherwise pass unreported.
  if (!std::isfinite(value)) {
    problems.push_back({where, std::string(name) + " " + number(value) + " is not a finite number: " +
                                   (std::isnan(value) ? "the spawner keeps no gap"
                                                      : "the enemy behind is pushed out of the arena")});
  } else if (value < 0) {
    problems.push_back({where, std::string(name) + " " + number(value) +
                                   " is negative: the spawner keeps no gap, as for 0"});
  }
}

// A chunk without beats yields one problem and the loop does nothing; a beat without entries is
// accepted silently.
void checkChunk(const Chunk& chunk, const std::string& where, std::vector<LevelSetProblem>& problems) {
  if (chunk.beatSpawns.empty()) problems.push_back({where, "empty chunk: it has no beats"});
  for (std::size_t b = 0; b < chunk.beatSpawns.size(); ++b) {
    const auto& entries = chunk.beatSpawns[b].entries;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const SpawnEntry& entry = entries[e];
      const std::string at = where + ", beat " + std::to_string(b + 1) + ", entry " + std::to_string(e + 1);
      // Gaps are checked before the path, even for an entry that spawns nothing, so a single entry
      // can yield three problems.
      checkGap("boxForward", entry.boxForward, at, problems);
      checkGap("boxBack", entry.boxBack, at, problems);
      if (entry.path.empty()) {
        problems.push_back({at, "empty path: spawns no enemy"});
      } else if (!findEnemyKind(entry.kind())) {
        // The path is added only where it differs from the kind looked up, so the designer can
        // find the entry by the text in the file.
        std::string what = "unknown enemy kind \"" + std::string(entry.kind()) + "\"";
        if (entry.kind() != entry.path) what += " (path \"" + entry.path + "\")";
        problems.push_back({at, what + ": spawns no enemy"});
      }
    }
  }
}

// Turns indices into positions counted from 1: {0, 2, 5} becomes "1, 3, 6".
std::string listPositions(const std::vector<std::size_t>& positions) {
  std::string text;
  for (std::size_t p : positions) text += (text.empty() ? "" : ", ") + std::to_string(p + 1);
  return text;
}

// The name of the root element, or why the text is not XML at all.
platform::Result<std::string> rootName(std::string_view text) {
  platform::xml::Document document;
  if (auto fault = document.parse(text)) return platform::Error{std::move(*fault)};
  // Copied into its own string, because the document ends with this function.
  return std::string(document.root().name());
}

}  // namespace

std::vector<LevelSetProblem> checkEnemySet(const EnemySet& set) {
  std::vector<LevelSetProblem> problems;
  if (set.mobLevels.empty()) problems.push_back({"", "the enemy set has no mob levels"});
  std::map<int, std::size_t> firstWithId;
  for (std::size_t m = 0; m < set.mobLevels.size(); ++m) {
    const MobLevel& level = set.mobLevels[m];
    const std::string where = mobLevelName(m, level);
    // emplace keeps the first entry for an id, so later repeats all point back to it: three levels
    // with id 3 give two problems, both naming mob level 1.
    if (const auto [it, fresh] = firstWithId.emplace(level.difficultyId, m); !fresh) {
      problems.push_back({where, "duplicate difficultyId: mob level " + std::to_string(it->second + 1) +
                                     " has it too, and the spawner only ever uses the last one"});
    }
    if (level.difficultyId < 0) {
      problems.push_back({where,
                          "negative difficultyId: difficulty ids count from 0, as chunk sets and the "
                          "difficulty shown in the fight use them"});
    }
    checkMagnitude("minMagnitude", level.minMagnitude, where, problems);
    checkMagnitude("maxMagnitude", level.maxMagnitude, where, problems);
    // Bounds are compared only when both are finite, since a bound that is not has its own problem
    // already. Equal bounds pass: 0.5 to 0.5 is not inverted.
    if (std::isfinite(level.minMagnitude) && std::isfinite(level.maxMagnitude) &&
        level.minMagnitude > level.maxMagnitude) {
      problems.push_back({where, "minMagnitude " + number(level.minMagnitude) + " is above maxMagnitude " +
                                     number(level.maxMagnitude) + ": no loudness falls in its band"});
    }
    if (level.chunks.empty()) problems.push_back({where, "the mob level has no chunks"});
    for (std::size_t c = 0; c < level.chunks.size(); ++c) {
      checkChunk(level.chunks[c], where + ", chunk " + std::to_string(c + 1), problems);
    }
  }
  return problems;
}

// Without an enemy set the ids cannot be judged, so only an empty sequence is reported.
std::vector<LevelSetProblem> checkChunkSet(const ChunkSet& chunks) {
  std::vector<LevelSetProblem> problems;
  if (chunks.difficultySequence.empty()) {
    problems.push_back({"difficultySequence", "the sequence is empty: no chunk is ever chosen"});
  }
  return problems;
}

std::vector<LevelSetProblem> checkChunkSet(const ChunkSet& chunks, const EnemySet& set) {
  std::vector<LevelSetProblem> problems = checkChunkSet(chunks);
  // Grouped by id so that a repeated id makes one problem. With mob levels 0 and 1, the sequence
  // 0, 7, 1, 7 stores {1, 3} under 7 and reads "position 2, 4". The map orders these problems by
  // id, not by place in the sequence.
  std::map<int, std::vector<std::size_t>> missing;
  for (std::size_t i = 0; i < chunks.difficultySequence.size(); ++i) {
    const int id = chunks.difficultySequence[i];
    const bool known = std::any_of(set.mobLevels.begin(), set.mobLevels.end(),
                                   [id](const MobLevel& level) { return level.difficultyId == id; });
    if (!known) missing[id].push_back(i);
  }
  for (const auto& [id, positions] : missing) {
    problems.push_back({"difficultySequence, position " + listPositions(positions),
                        "difficultyId " + std::to_string(id) +
                            " has no mob level in the enemy set: the previous chunk repeats instead"});
  }
  return problems;
}

platform::Result<LevelSetReport> checkLevelSet(std::string_view text,
                                               std::optional<std::string_view> chunkText) {
  // The text is parsed here for its root name alone and again by the set's own parser.
  auto root = rootName(text);
  if (!root) return platform::Error{root.error()};
  if (root.value() == EnemySet::xmlName) {
    auto set = parseEnemySet(text);
    if (!set) return platform::Error{set.error()};
    // setType is a view, so it takes the static xmlName; a view of root's string would dangle
    // after the return.
    LevelSetReport report{EnemySet::xmlName, checkEnemySet(set.value())};
    if (chunkText) {
      auto chunks = parseChunkSet(*chunkText);
      // A chunk text that fails to parse fails the whole call, and the enemy set's findings are
      // dropped with it.
      if (!chunks) return platform::Error{chunks.error()};
      auto more = checkChunkSet(chunks.value(), set.value());
      report.problems.insert(report.problems.end(), more.begin(), more.end());
    }
    return report;
  }
  if (root.value() == ChunkSet::xmlName) {
    // Refused before the set itself is parsed, whatever chunkText holds.
    if (chunkText)
      return platform::Error{"a chunk set is checked against an enemy set, not another chunk set"};
    auto chunks = parseChunkSet(text);
    if (!chunks) return platform::Error{chunks.error()};
    return LevelSetReport{ChunkSet::xmlName, checkChunkSet(chunks.value())};
  }
  return platform::Error{"root element is <" + root.value() + ">, expected <EnemySet> or <ChunkSet>"};
}

}  // namespace dojo::session
