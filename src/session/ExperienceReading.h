// How the stored "PLAYER_EXP" reads as experience. The game stores an integer; a file edited by
// hand or by another program may hold text, a real number or an integer beyond int. Such a
// value is never taken for 0 and overwritten: it reads as the experience it plainly means
// ("1000", 1000.0), and a reward is added to that; any other value is kept as it is and no
// reward is added to it. Pure.
#pragma once

#include <optional>
#include <string>

#include "platform/storage/PreferenceValue.h"

namespace dojo::session {

struct ExperienceReading {
  int value = 0;          // for display and ranks: the meaning, else the nearest int (0 for no number)
  bool updatable = true;  // a reward may replace the stored value with value + reward
  std::string problem;    // empty for a stored integer; else what is odd about the value
};

// An absent value reads as 0 and is updatable.
ExperienceReading readExperience(const std::optional<platform::PreferenceValue>& stored);

}  // namespace dojo::session
