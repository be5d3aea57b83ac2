// A pattern miniboss's reaction steps as a replay keeps them, so a replayed miniboss reacts
// exactly as the recorded one did.
#pragma once

#include <string_view>
#include <vector>

#include "session/PatternStep.h"

namespace dojo::session {

struct RecordedPattern {
  static constexpr std::string_view xmlName = "RecordedPattern";

  std::vector<PatternStep> steps;

  static void fields(auto& self, auto& v) { v("steps", self.steps); }

  bool operator==(const RecordedPattern&) const = default;
};

}  // namespace dojo::session
