// One ability as the designer set it: what it changes and by how much, its price, and the
// player's state of it mirrored at run time.
#pragma once

#include <string>

#include "combat/AbilityEffect.h"
#include "combat/AbilityState.h"

namespace dojo::combat {

struct AbilityDef {
  std::string name;  // links the definition, the stored record and the shop's button
  std::string description;
  AbilityEffect effect = AbilityEffect::HealthEffect;
  float value = 0;
  bool multiply = false;    // multiply by value instead of adding it
  bool notAtStart = false;  // never applied when a level starts
  int durationBeats = 0;
  int beatsLeft = 0;
  AbilityState state = AbilityState::Locked;
  int cost = 0;  // points to unlock
};

}  // namespace dojo::combat
