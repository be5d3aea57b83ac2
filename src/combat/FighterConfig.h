// The fighter's designer values, read from the Battle scene's data when the scene is assembled.
#pragma once

#include <array>

#include "combat/ScorePopup.h"

namespace dojo::combat {

struct FighterConfig {
  float strikeTravelTime = 0;  // seconds of the slide towards a struck enemy
  float strikeOffset = 0;      // added to the target's distance (negative: stop short)
  int maxHealth = 0;
  float shieldDuration = 0;  // seconds
  // Charge bar fill for 0 … 5 charges; the rest of the table is unused.
  std::array<float, 10> chargeFill{};
  PopupPath scorePopup;
};

}  // namespace dojo::combat
