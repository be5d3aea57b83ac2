// A fighter action as a replay keeps it: what was pressed, when, and where the fighter and
// every enemy stood at that moment, so that playback strikes exactly the same enemies.
#pragma once

#include <string_view>
#include <vector>

#include "session/ActionTiming.h"
#include "session/RecordedSpawn.h"

namespace dojo::session {

struct ActionSnapshot {
  static constexpr std::string_view xmlName = "ActionSnapshot";
  float fighterX = 0;
  std::vector<session::PositionStamp> enemyStamps;
  static void fields(auto& self, auto& v) {
    v("fighterX", self.fighterX);
    v("enemyStamps", self.enemyStamps);
  }
  bool operator==(const ActionSnapshot&) const = default;
};

struct RecordedAction {
  static constexpr std::string_view xmlName = "RecordedAction";
  ActionKind kind = ActionKind::Up;
  float time = 0;  // song time of the action
  ActionSnapshot snapshot;
  static void fields(auto& self, auto& v) {
    v("kind", self.kind);
    v("time", self.time);
    v("snapshot", self.snapshot);
  }
  bool operator==(const RecordedAction&) const = default;
};

}  // namespace dojo::session
