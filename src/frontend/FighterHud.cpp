/*
 * Turns the fighter's health, charges and carried weapon into draw commands for the battle screen.
 * fighterHudBars works out the clamped fractions, the filled rectangles and the weapon count
 * without drawing; drawFighterHud calls it first and then adds plates, bars, marks and text to the
 * list, backgrounds before what lies on them. Nothing is kept between calls, so the HUD follows
 * the fighter's current values with no animation of its own.
 */
#include "frontend/FighterHud.h"

#include <algorithm>
#include <string>

#include "combat/PlayerFighter.h"
#include "frontend/FighterLook.h"
#include "frontend/LocalizationManager.h"
#include "frontend/ShapePen.h"
#include "frontend/WeaponShapes.h"

namespace dojo::frontend {

namespace {

using platform::Rect;

// Segment marks only while they stay readable.
constexpr int maxSegments = 24;

// Keeps the left edge, so bars empty from the right: half of a 214-pixel bar is 107 pixels wide.
Rect filled(Rect bar, float fraction) { return {bar.x, bar.y, bar.w * fraction, bar.h}; }

std::string weaponName(combat::WeaponKind weapon) {
  switch (weapon) {
    case combat::WeaponKind::Katana:
      return LocalizationManager::getText("weapon_katana");
    case combat::WeaponKind::Disc:
      return LocalizationManager::getText("weapon_disc");
    case combat::WeaponKind::Scythe:
      return LocalizationManager::getText("weapon_scythe");
    case combat::WeaponKind::None:
      break;
  }
  return "";
}

// Takes the text by value so that it can be moved into the command.
void label(platform::DrawList& list, std::string text, float x, float y, float size, platform::Color color,
           platform::TextAlign align = platform::TextAlign::Left) {
  list.add(platform::TextCommand{std::move(text), x, y, size, color, align});
}

}  // namespace

FighterHudBars fighterHudBars(const FighterHudLayout& layout, const combat::PlayerFighter& fighter) {
  FighterHudBars bars;
  // A maximum of zero or less gives an empty bar instead of a division by zero. The casts avoid
  // integer division: 3 of 12 gives 0.25, which already draws in the low colour.
  bars.healthFraction =
      fighter.maxHealth > 0
          ? std::clamp(static_cast<float>(fighter.health) / static_cast<float>(fighter.maxHealth), 0.0f, 1.0f)
          : 0.0f;
  // The count indexes chargeFill, so it is clamped first; the table needs an entry for every count
  // from 0 to maxCharges.
  const int charges = std::clamp(fighter.charges, 0, combat::PlayerFighter::maxCharges);
  bars.chargeFraction = std::clamp(fighter.config.chargeFill[static_cast<std::size_t>(charges)], 0.0f, 1.0f);
  bars.healthFill = filled(layout.healthBar, bars.healthFraction);
  bars.chargeFill = filled(layout.chargeBar, bars.chargeFraction);
  bars.weapon = fighter.carried;
  bars.uses = fighter.carried != combat::WeaponKind::None ? fighter.weaponUses : 0;
  return bars;
}

void drawFighterHud(platform::DrawList& list, const FighterHudLayout& layout, const FighterLook& look,
                    const combat::PlayerFighter& fighter) {
  const FighterHudBars bars = fighterHudBars(layout, fighter);
  list.add(platform::FillRectCommand{layout.panel, layout.plate});

  const Rect& health = layout.healthBar;
  label(list, LocalizationManager::getText("hud_health"), layout.panel.x + 14, health.y, layout.font,
        layout.text);
  list.add(platform::FillRectCommand{health, layout.barBack});
  // An empty bar adds neither the fill nor its highlight.
  if (bars.healthFill.w > 0) {
    list.add(platform::FillRectCommand{bars.healthFill,
                                       bars.healthFraction <= 0.25f ? layout.healthLow : layout.health});
    // A lighter top edge gives the bar some depth.
    list.add(platform::FillRectCommand{{bars.healthFill.x, health.y, bars.healthFill.w, health.h * 0.3f},
                                       {255, 255, 255, 60}});
  }
  // Marks fall only between segments, so the loop skips both ends. With 5 health on the default
  // bar the first is centred at 92 + 214 / 5 = 134.8.
  if (fighter.maxHealth > 1 && fighter.maxHealth <= maxSegments) {
    for (int i = 1; i < fighter.maxHealth; ++i) {
      const float x = health.x + health.w * static_cast<float>(i) / static_cast<float>(fighter.maxHealth);
      list.add(platform::FillRectCommand{{x - 1, health.y, 2, health.h}, layout.plate});
    }
  }
  // Beside the bar, right-aligned in the plate, so the bar stays readable to its last segment.
  label(list, std::to_string(std::max(0, fighter.health)) + "/" + std::to_string(fighter.maxHealth),
        layout.panel.x + layout.panel.w - 12, health.y + (health.h - layout.font) / 2, layout.font,
        layout.text, platform::TextAlign::Right);

  const Rect& charge = layout.chargeBar;
  label(list, LocalizationManager::getText("hud_charge"), layout.panel.x + 14, charge.y - 2,
        layout.font * 0.8f, layout.mutedText);
  list.add(platform::FillRectCommand{charge, layout.barBack});
  if (bars.chargeFill.w > 0) list.add(platform::FillRectCommand{bars.chargeFill, layout.charge});
  const int charges = std::clamp(fighter.charges, 0, combat::PlayerFighter::maxCharges);
  for (int i = 0; i < combat::PlayerFighter::maxCharges; ++i) {
    // Each pip sits in the middle of an equal slot, while the fill follows the chargeFill table,
    // so the fill's end need not line up with the pips.
    const float x = charge.x + charge.w * (static_cast<float>(i) + 0.5f) / combat::PlayerFighter::maxCharges;
    const float y = charge.y + charge.h / 2;
    list.add(platform::CircleCommand{x, y, charge.h * 0.32f, i < charges ? layout.text : layout.plate, true});
  }

  // Empty hands leave out the whole panel, so anything drawn after this point needs a carried
  // weapon.
  if (bars.weapon == combat::WeaponKind::None) return;
  const Rect& panel = layout.weaponPanel;
  list.add(platform::FillRectCommand{panel, layout.plate});
  list.add(platform::OutlineRectCommand{panel, look.trim, 2});
  // The icon: the weapon laid diagonally in the panel's left half.
  const float unit = panel.h / 150;
  // Position and unit come from the panel's height, so the icon scales with it: a height of 78
  // gives a unit of 0.52.
  const ShapePen pen({panel.x + panel.h * 0.42f, panel.y + panel.h * 0.72f}, 1, unit);
  const float angle = bars.weapon == combat::WeaponKind::Scythe ? 150 : 135;
  const platform::Vec2 hand =
      bars.weapon == combat::WeaponKind::Disc ? platform::Vec2{18, 34} : platform::Vec2{-6, 0};
  drawWeapon(list, pen, bars.weapon, hand, angle, 30, look);
  label(list, weaponName(bars.weapon), panel.x + panel.w - 10, panel.y + 8, layout.font * 0.7f,
        layout.mutedText, platform::TextAlign::Right);
  label(list, "x" + std::to_string(bars.uses), panel.x + panel.w - 10, panel.y + panel.h * 0.4f,
        layout.font * 1.4f, layout.text, platform::TextAlign::Right);
}

}  // namespace dojo::frontend
