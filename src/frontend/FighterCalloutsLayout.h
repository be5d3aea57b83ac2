// How the fighter's callouts look: the floating multiplier and pick-up texts, the blinking
// stun word and the slide's ghosts. Designer values from the scene data. Plain record.
#pragma once

#include <array>
#include <string>

#include "frontend/AfterimageTrail.h"
#include "frontend/FloatingText.h"

namespace dojo::frontend {

struct FighterCalloutsLayout {
  FloatingTextLook multiplier;
  FloatingTextLook pickUp;
  float calloutHeight = 220;  // world units above the fighter's feet where callouts appear
  // "{n}" stands for the new multiplier, the health or the charges gained.
  std::string multiplierText = "x{n}";
  std::string healthText = "+{n} HP";
  std::string chargeText = "+{n} charge";
  std::array<std::string, 4> weaponTexts;  // by WeaponKind; None is never shown
  std::string stunnedText = "Stunned";
  float stunnedHeight = 250;
  float stunnedSize = 26;
  AfterimageLook trail;
  float ghostWidth = 70;  // world units of the fighter's outline
  float ghostHeight = 190;
};

}  // namespace dojo::frontend
