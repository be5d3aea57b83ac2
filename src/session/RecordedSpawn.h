// Replay records of the spawner: a beat's spawn as it was played live, and the position of a
// live enemy at the moment of a recorded action.
#pragma once

#include <string>
#include <string_view>

#include "session/BeatSpawn.h"

namespace dojo::session {

struct RecordedSpawn {
  static constexpr std::string_view xmlName = "RecordedSpawn";

  BeatSpawn beatSpawn;  // entries carry the spawn ids the live enemies got
  float time = 0;       // song time of the spawn

  static void fields(auto& self, auto& v) {
    v("beatSpawn", self.beatSpawn);
    v("time", self.time);
  }

  bool operator==(const RecordedSpawn&) const = default;
};

struct PositionStamp {
  static constexpr std::string_view xmlName = "PositionStamp";

  std::string enemyId;  // the enemy's spawnId
  float x = 0;          // its local x

  static void fields(auto& self, auto& v) {
    v("enemyId", self.enemyId);
    v("x", self.x);
  }

  bool operator==(const PositionStamp&) const = default;
};

}  // namespace dojo::session
