// The three weapons as plain shapes, held at a hand and pointing along an angle (degrees from
// straight down, positive towards where the figure faces). The fighter's hands and the HUD's
// weapon panel draw them. Main thread.
#pragma once

#include "combat/CombatTypes.h"
#include "platform/drawing/Vec2.h"

namespace dojo::platform {
struct DrawList;
}

namespace dojo::frontend {

class ShapePen;
struct FighterLook;

// The unit vector of an angle in that convention.
platform::Vec2 direction(float degrees);

void drawKatana(platform::DrawList& list, const ShapePen& pen, platform::Vec2 hand, float angle,
                const FighterLook& look);
// spin turns the disc's notches (degrees).
void drawDisc(platform::DrawList& list, const ShapePen& pen, platform::Vec2 centre, float spin,
              const FighterLook& look);
void drawScythe(platform::DrawList& list, const ShapePen& pen, platform::Vec2 hand, float angle,
                const FighterLook& look);
// The tip a strike's arc follows: the blade's end, the disc's centre.
platform::Vec2 weaponTip(combat::WeaponKind weapon, platform::Vec2 hand, float angle);

void drawWeapon(platform::DrawList& list, const ShapePen& pen, combat::WeaponKind weapon, platform::Vec2 hand,
                float angle, float spin, const FighterLook& look);

}  // namespace dojo::frontend
