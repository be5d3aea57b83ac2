// The player's abilities as stored under "AbilityList": one record per ability and the points
// left to spend.
#pragma once

#include <string_view>
#include <vector>

#include "combat/AbilityRecord.h"

namespace dojo::combat {

struct AbilityProgress {
  static constexpr std::string_view xmlName = "AbilityProgress";
  static constexpr int startPoints = 9500;
  std::vector<AbilityRecord> records;
  // A stored list without its points reads as -1, which makes it unreadable: a broken list must
  // not hand out points.
  int points = -1;

  static void fields(auto& self, auto& v) {
    v("records", self.records);
    v("points", self.points);
  }
  friend bool operator==(const AbilityProgress&, const AbilityProgress&) = default;
};

}  // namespace dojo::combat
