/*
 * Checks the fighter's health and charge bars, weapon panel and damage flash, both as computed
 * fractions and as commands in a draw list. The first test calls fighterHudBars and drawFighterHud
 * directly. The others add a BattleView to the rig's scene, let the rig run and then ask the view
 * to draw. The helpers search the whole list, so the checks do not depend on the drawing order.
 */
#include "frontend/FighterHud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "frontend/BattleView.h"
#include "frontend/FighterLook.h"
#include "platform/drawing/DrawList.h"
#include "platform/ui/TextMeasurer.h"
#include "support/FighterRig.h"

namespace dojo::frontend {
namespace {

using combat::WeaponKind;

// Compares without tolerance, so a caller should pass the rectangle the HUD computed, such as
// bars.healthFill, and not work it out again.
bool hasFill(const platform::DrawList& list, const platform::Rect& rect, platform::Color color) {
  for (const auto& command : list.commands) {
    const auto* fill = std::get_if<platform::FillRectCommand>(&command);
    if (fill != nullptr && fill->rect == rect && fill->color == color) return true;
  }
  return false;
}

// The pointer leads into the list's own commands, so it holds only while the list lives unchanged.
// Null means that no text matches exactly.
const platform::TextCommand* textCommand(const platform::DrawList& list, const std::string& text) {
  for (const auto& command : list.commands) {
    const auto* t = std::get_if<platform::TextCommand>(&command);
    if (t != nullptr && t->text == text) return t;
  }
  return nullptr;
}

bool hasText(const platform::DrawList& list, const std::string& text) {
  return textCommand(list, text) != nullptr;
}

TEST(FighterHud, BarsFollowHealthChargesAndTheWeaponPanelItsUses) {
  combat::test::FighterRig rig(session::Difficulty::Normal, 8);
  combat::PlayerFighter& fighter = *rig.fighter;
  const FighterHudLayout layout;
  struct Case {
    int damage, charges;
    float health, charge;  // fractions
  };
  // chargeFill of the rig: 0, 0.2, 0.4, 0.6, 0.8, 1.
  const Case cases[] = {{0, 0, 1, 0}, {2, 2, 0.75f, 0.4f}, {6, 5, 0.25f, 1}, {9, 5, 0, 1}};
  // With 8 health, 2 damage leaves 6/8 = 0.75 and 6 damage leaves 2/8 = 0.25. 9 damage goes below
  // zero and must still read as an empty bar and 0/8.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // The cases share one fighter, so each begins with a reset and full health instead of what the
    // last one left.
    fighter.resetForRestart();
    fighter.health = fighter.maxHealth;
    fighter.health -= c.damage;
    fighter.addCharges(c.charges, false);
    const FighterHudBars bars = fighterHudBars(layout, fighter);
    EXPECT_FLOAT_EQ(bars.healthFraction, c.health);
    EXPECT_FLOAT_EQ(bars.chargeFraction, c.charge);
    EXPECT_FLOAT_EQ(bars.healthFill.w, layout.healthBar.w * c.health);
    EXPECT_FLOAT_EQ(bars.chargeFill.w, layout.chargeBar.w * c.charge);
    platform::DrawList list;
    // A fraction of exactly 0.25 already takes the low-health colour, which the third case checks
    // at its edge.
    drawFighterHud(list, layout, FighterLook{}, fighter);
    // An empty bar draws no fill at all (a zero-wide rectangle still shows as a line).
    EXPECT_EQ(hasFill(list, bars.healthFill, c.health <= 0.25f ? layout.healthLow : layout.health),
              c.health > 0);
    EXPECT_EQ(hasFill(list, bars.chargeFill, layout.charge), c.charge > 0);
    // The health figure sits beside the bar, never over it.
    const platform::TextCommand* figure = textCommand(list, std::to_string(std::max(0, 8 - c.damage)) + "/8");
    ASSERT_NE(figure, nullptr);
    // The figure's x is its right edge, so subtracting the measured width gives the left edge,
    // which must not reach back over the bar.
    EXPECT_GE(figure->x - platform::measureText(figure->text, figure->size),
              layout.healthBar.x + layout.healthBar.w);
    EXPECT_FALSE(hasFill(list, layout.weaponPanel, layout.plate));
  }
  fighter.equipWeapon(WeaponKind::Disc, 4);
  platform::DrawList list;
  drawFighterHud(list, layout, FighterLook{}, fighter);
  EXPECT_TRUE(hasFill(list, layout.weaponPanel, layout.plate));
  EXPECT_TRUE(hasText(list, "DISC"));
  EXPECT_TRUE(hasText(list, "x4"));
}

TEST(FighterHud, TheBattleViewDrawsThePlayerFighterInsteadOfTheDummy) {
  combat::test::FighterRig rig;
  BattleViewLayout layout;
  layout.screenWidth = 1280;
  layout.screenHeight = 720;
  layout.zoom = 0.66f;
  layout.floorScreenY = 560;
  auto& view =
      rig.engine.scenes().activeScene().createObject("Stage").addComponent<BattleView>(layout, nullptr);
  rig.fighter->health = 2;
  rig.runSeconds(0.04);
  platform::DrawList list;
  view.draw(list);
  EXPECT_TRUE(hasText(list, "2/5"));
  EXPECT_TRUE(hasText(list, "HP"));
  std::size_t circles = 0;
  for (const auto& command : list.commands)
    circles += std::holds_alternative<platform::CircleCommand>(command);
  EXPECT_GT(circles, 30u);  // the figure's joints and head, not the dummy's one head
}

TEST(FighterHud, TheDamageFlashOnScreenFollowsTheFightersFlashCurve) {
  combat::test::FighterRig rig(session::Difficulty::Practice);
  BattleViewLayout layout;
  layout.screenWidth = 1280;
  layout.screenHeight = 720;
  layout.zoom = 0.66f;
  layout.floorScreenY = 560;
  auto& view =
      rig.engine.scenes().activeScene().createObject("Stage").addComponent<BattleView>(layout, nullptr);
  // The outermost band along the top of the screen carries the flash's full strength.
  const platform::Rect topBand{0, 0, layout.screenWidth, 26};
  // Gives -1 when no fill matches the top band, which keeps a missing band apart from one drawn
  // with alpha 0.
  auto bandAlpha = [&]() -> int {
    platform::DrawList list;
    view.draw(list);
    for (const auto& command : list.commands) {
      const auto* fill = std::get_if<platform::FillRectCommand>(&command);
      if (fill != nullptr && fill->rect == topBand) return fill->color.a;
    }
    return -1;
  };
  rig.fighter->takeHit(true, 1);
  // The fighter's curve: up to 0.3 over its first 0.06 s, from 0.5 down to 0.1 by 0.3 s, then off.
  struct Case {
    double at;  // seconds after the hit
    float alpha;
  };
  const Case cases[] = {
      {0.02, 0.1f}, {0.04, 0.2f}, {0.1, 0.5f - 0.04f / 0.3f * 0.5f}, {0.28, 0.5f - 0.22f / 0.3f * 0.5f}};
  double elapsed = 0;
  // The falling part counts from 0.06 s: at 0.1 s it has run for 0.04 s, so alpha is 0.5 - 0.04 /
  // 0.3 * 0.5, about 0.433.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    // Case times count from the hit, so only the difference is run: 0.02, 0.02, 0.06 and 0.18 s.
    rig.runSeconds(c.at - elapsed);
    elapsed = c.at;
    EXPECT_NEAR(rig.fighter->flashAlpha, c.alpha, 1e-4);
    // The fighter's alpha is taken relative to its peak of 0.5, and the band shows 0.55 of the
    // flash colour's alpha at that peak. At 0.04 s this is 0.2 / 0.5 * 0.55 = 0.22 of it, rounded.
    EXPECT_EQ(bandAlpha(), std::lround(layout.fighter.flash.a * c.alpha / 0.5f * 0.55f));
  }
  // Brings the time to 0.34 s, past the end of the curve at 0.3 s.
  rig.runSeconds(0.06);
  EXPECT_FALSE(rig.fighter->flashing);
  EXPECT_EQ(bandAlpha(), -1);
}

}  // namespace
}  // namespace dojo::frontend
