// The fighter's part of the battle HUD, drawn from its state every frame: the health bar, the
// charge bar (filled by the fighter's chargeFill table) with a pip per charge, and the weapon
// panel with the carried weapon and its remaining uses. Main thread.
#pragma once

#include "combat/CombatTypes.h"
#include "platform/drawing/DrawList.h"

namespace dojo::combat {
class PlayerFighter;
}

namespace dojo::frontend {

struct FighterHudLayout;
struct FighterLook;

// Where the bars' filled parts end this frame.
struct FighterHudBars {
  platform::Rect healthFill;
  platform::Rect chargeFill;
  float healthFraction = 0;  // 0 … 1
  float chargeFraction = 0;  // 0 … 1
  combat::WeaponKind weapon = combat::WeaponKind::None;
  int uses = 0;
};

FighterHudBars fighterHudBars(const FighterHudLayout& layout, const combat::PlayerFighter& fighter);

void drawFighterHud(platform::DrawList& list, const FighterHudLayout& layout, const FighterLook& look,
                    const combat::PlayerFighter& fighter);

}  // namespace dojo::frontend
