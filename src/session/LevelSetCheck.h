// What a level designer should fix in an enemy set or chunk set: kinds the spawner does not
// know, empty chunks, mob levels without chunks, repeated or negative difficulty ids, loudness
// bands that are inverted or not finite, gaps that are negative or not finite, and ids the
// chunk set names that no mob level has. The game itself never rejects such sets; this only
// reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/helpers/Result.h"

namespace dojo::session {

struct ChunkSet;
struct EnemySet;

struct LevelSetProblem {
  std::string where;  // positions count from 1, as a designer reads the file
  std::string what;

  std::string text() const { return where.empty() ? what : where + ": " + what; }
};

std::vector<LevelSetProblem> checkEnemySet(const EnemySet& set);
std::vector<LevelSetProblem> checkChunkSet(const ChunkSet& chunks);
// Also every id of the sequence against the mob levels of the set.
std::vector<LevelSetProblem> checkChunkSet(const ChunkSet& chunks, const EnemySet& set);

struct LevelSetReport {
  std::string_view setType;  // "EnemySet" or "ChunkSet": the root element of the text
  std::vector<LevelSetProblem> problems;
};

// Parses the text as the set its root element names and checks it; with chunkText (a chunk
// set) the text must be an enemy set, and the sequence is checked against it. Fails when a
// text is not well-formed, names another root, or holds values of the wrong type.
platform::Result<LevelSetReport> checkLevelSet(std::string_view text,
                                               std::optional<std::string_view> chunkText = std::nullopt);

}  // namespace dojo::session
