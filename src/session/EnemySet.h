// An enemy set: mob levels (difficulty tiers), each a pool of chunks, each chunk one
// BeatSpawn per beat tick. The spawn director walks it; main thread.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "session/BeatSpawn.h"

namespace dojo::platform {
class Random;
}

namespace dojo::session {

struct Chunk {
  static constexpr std::string_view xmlName = "Chunk";

  std::vector<BeatSpawn> beatSpawns;  // played in order, one per beat tick

  static void fields(auto& self, auto& v) { v("beatSpawns", self.beatSpawns); }

  bool operator==(const Chunk&) const = default;
};

struct MobLevel {
  static constexpr std::string_view xmlName = "MobLevel";

  bool isBlastbeat = false;
  // Loudness band of the level on custom tracks.
  float minMagnitude = 0;
  float maxMagnitude = 0;
  int difficultyId = 0;  // how a chunk set refers to this level
  std::vector<Chunk> chunks;

  // Both ends of the band included.
  bool contains(float magnitude) const { return minMagnitude <= magnitude && magnitude <= maxMagnitude; }
  // A uniform draw over `chunks` from the shared generator unless another is given; none when
  // the level has no chunks. A copy: the spawner stamps spawn ids into the chunk it plays.
  std::optional<Chunk> randomChunk() const;
  std::optional<Chunk> randomChunk(platform::Random& random) const;

  static void fields(auto& self, auto& v) {
    v("isBlastbeat", self.isBlastbeat);
    v("minMagnitude", self.minMagnitude);
    v("maxMagnitude", self.maxMagnitude);
    v("difficultyId", self.difficultyId);
    v("chunks", self.chunks);
  }

  bool operator==(const MobLevel&) const = default;
};

struct EnemySet {
  static constexpr std::string_view xmlName = "EnemySet";

  std::vector<MobLevel> mobLevels;

  static void fields(auto& self, auto& v) { v("mobLevels", self.mobLevels); }

  bool operator==(const EnemySet&) const = default;
};

}  // namespace dojo::session
