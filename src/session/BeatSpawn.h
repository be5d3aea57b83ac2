// The enemies that appear on one beat tick; an empty list is a beat without enemies.
#pragma once

#include <string_view>
#include <vector>

#include "session/SpawnEntry.h"

namespace dojo::session {

struct BeatSpawn {
  static constexpr std::string_view xmlName = "BeatSpawn";

  std::vector<SpawnEntry> entries;

  static void fields(auto& self, auto& v) { v("entries", self.entries); }

  bool operator==(const BeatSpawn&) const = default;
};

}  // namespace dojo::session
