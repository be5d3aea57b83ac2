// The order in which a catalogue or tournament level moves through the difficulty tiers of
// its enemy set: one entry is read each time a chunk is used up.
#pragma once

#include <string_view>
#include <vector>

namespace dojo::session {

struct ChunkSet {
  static constexpr std::string_view xmlName = "ChunkSet";

  std::vector<int> difficultySequence;  // each a `difficultyId` of the enemy set

  static void fields(auto& self, auto& v) { v("difficultySequence", self.difficultySequence); }

  bool operator==(const ChunkSet&) const = default;
};

}  // namespace dojo::session
