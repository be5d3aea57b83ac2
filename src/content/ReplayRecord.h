// One saved run of a catalogue level as a replay file keeps it: the spawns, the fighter's
// actions with the stage's positions, the minibosses' patterns, when the blastbeat began and
// which abilities were on, so that playing it re-enacts the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/Difficulty.h"
#include "session/RecordedRun.h"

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
  session::RecordedRun run;  // its lists and values are elements of the record itself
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
    v("spawns", self.run.spawns);
    v("actions", self.run.actions);
    v("patterns", self.run.patterns);
    // Added after the first files: older readers ignore them, older files lack them.
    v("blastbeatTime", self.run.blastbeatTime);
    v("abilities", self.run.abilities);
    v("formatVersion", self.formatVersion);
  }

  bool operator==(const ReplayRecord&) const = default;
};

}  // namespace dojo::content
