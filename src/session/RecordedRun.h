// What a run records for its replay, and what a replay plays back: the spawns in the order
// they came, the fighter's actions with the stage's positions, the minibosses' patterns, when
// the blastbeat began and which abilities the run had on.
#pragma once

#include <string>
#include <vector>

#include "session/RecordedAction.h"
#include "session/RecordedPattern.h"
#include "session/RecordedSpawn.h"

namespace dojo::session {

struct RecordedRun {
  std::vector<RecordedSpawn> spawns;
  std::vector<RecordedAction> actions;
  std::vector<RecordedPattern> patterns;
  float blastbeatTime = -1;            // song time the blastbeat began; -1: never
  std::vector<std::string> abilities;  // names of the abilities the run had on

  bool operator==(const RecordedRun&) const = default;
};

}  // namespace dojo::session
