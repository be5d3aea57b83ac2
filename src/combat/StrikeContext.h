// What the strike rules read of the fighter and the beat clock, filled by the fighter for each
// strike, so the rules run on enemy lists without the scene's fighter or director.
#pragma once

#include <functional>

#include "combat/CombatTypes.h"

namespace dojo::combat {

class StrikeRange;

struct StrikeContext {
  const StrikeRange* range = nullptr;  // the fighter's reach; none: nothing is in reach
  WeaponKind weapon = WeaponKind::None;
  float strikeOffset = 0;  // the fighter's slide stops this far short of its target
  int multiplierLevel = 1;
  bool warmUp = false;  // strikes count towards the warm-up and hit nothing
  // Takes the points of each kill as it happens, before the next enemy is struck: the
  // fighter counts a kill for the weapon it holds then, and a kill's bonus can hand it another.
  std::function<void(int points)> score;
};

}  // namespace dojo::combat
