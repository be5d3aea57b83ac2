// One saved run of a catalogue level as a replay file keeps it: the spawns, the fighter's
// actions with the stage's positions, the minibosses' patterns, when the blastbeat began and
// which abilities were on, so that playing it re-enacts the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/Difficulty.h"
#include "session/RecordedAction.h"
#include "session/RecordedPattern.h"
#include "session/RecordedSpawn.h"

namespace dojo::content {

struct ReplayRecord {
  static constexpr std::string_view xmlName = "ReplayRecord";
  static constexpr int currentFormatVersion = 1;

  std::string name;  // as typed in the save dialog
  bool isCustomTrack = false;
  std::string levelName;  // the stable catalogue name ("Level1")
  std::optional<std::string> reservedText;
  int reserved = 0;
  session::Difficulty difficulty = session::Difficulty::Practice;
  std::vector<session::RecordedSpawn> spawns;
  std::vector<session::RecordedAction> actions;
  std::vector<session::RecordedPattern> patterns;
  // Elements added after the first files: older readers ignore them, older files lack them.
  float blastbeatTime = -1;            // song time the blastbeat began; -1: never
  std::vector<std::string> abilities;  // names of the abilities the run had on
  int formatVersion = currentFormatVersion;

  static void fields(auto& self, auto& v) {
    v("name", self.name);
    v("isCustomTrack", self.isCustomTrack);
    // A custom track's record keeps no level and no events: it is never played back.
    if (!self.isCustomTrack) v("levelName", self.levelName);
    v("reservedText", self.reservedText);
    v("reserved", self.reserved);
    v("difficulty", self.difficulty);
    if (self.isCustomTrack) return;
    v("spawns", self.spawns);
    v("actions", self.actions);
    v("patterns", self.patterns);
    v("blastbeatTime", self.blastbeatTime);
    v("abilities", self.abilities);
    v("formatVersion", self.formatVersion);
  }

  bool operator==(const ReplayRecord&) const = default;
};

}  // namespace dojo::content
