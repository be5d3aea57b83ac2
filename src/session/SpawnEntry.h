// One enemy of a beat in the level data: which kind comes from which side, with what spacing
// and bonus. Also embedded in replay files, where `spawnId` names the live enemy.
#pragma once

#include <string>
#include <string_view>

#include "session/EnemyTraits.h"

namespace dojo::session {

struct SpawnEntry {
  static constexpr std::string_view xmlName = "SpawnEntry";

  std::string path;  // names the enemy kind by its last "/" component; empty: no enemy
  bool isLeft = true;
  float boxForward = 0;  // minimum gap towards the enemy in front
  float boxBack = 0;     // minimum gap towards the enemy behind
  EnemyBonus bonusType = EnemyBonus::NoBonus;
  int bonusAmount = 0;
  std::string spawnId;  // empty in level files; a GUID text once spawned live

  // The kind tag: "Enemies/Grunt_armor" names "Grunt_armor".
  std::string_view kind() const {
    const std::string_view whole = path;
    const auto slash = whole.rfind('/');
    return slash == std::string_view::npos ? whole : whole.substr(slash + 1);
  }

  static void fields(auto& self, auto& v) {
    v("path", self.path);
    v("isLeft", self.isLeft);
    v("boxForward", self.boxForward);
    v("boxBack", self.boxBack);
    v("bonusType", self.bonusType);
    v("bonusAmount", self.bonusAmount);
    v("spawnId", self.spawnId);
  }

  bool operator==(const SpawnEntry&) const = default;
};

}  // namespace dojo::session
