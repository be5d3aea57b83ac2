/*
 * Supplies what sets the special enemies apart from the common figure. EnemyVariant finds the
 * concrete type once, and the other functions then only test its pointers. The caller first offers
 * the enemy to drawBonusCrate(), which replaces the whole figure; otherwise it asks for the
 * variant's alpha and dash pose, draws the body and passes its measures to drawVariantMarks(). The
 * marks take their position from that EnemyFrame, so they follow the body's lean, crouch and fade.
 */
#include "frontend/EnemyVariantFigure.h"

#include <algorithm>
#include <cmath>

#include "combat/BonusCrate.h"
#include "combat/GuardedEnemy.h"
#include "combat/HitAndRunEnemy.h"
#include "combat/PatternMiniboss.h"
#include "combat/SideSwitcher.h"
#include "frontend/BattleViewLayout.h"
#include "platform/drawing/Camera.h"
#include "platform/drawing/DrawList.h"
#include "platform/objects/Object.h"

namespace dojo::frontend {

namespace {

using platform::Color;
using platform::Vec2;

// Side of the wooden square in world units. The dark backing drawn behind it adds 4 on each side.
constexpr float crateSize = 84;

// Scales the alpha the colour already has: 200 at 0.5 becomes 100. The clamp keeps the result
// within a byte before the cast.
Color faded(Color c, float alpha) {
  c.a = static_cast<std::uint8_t>(std::clamp(static_cast<float>(c.a) * alpha, 0.0f, 255.0f));
  return c;
}

// Clamped so that the alphas computed from it stay between 0 and 1.
float progressOf(const combat::Enemy& enemy) {
  return enemy.animator ? std::clamp(enemy.animator->clipProgress(), 0.0f, 1.0f) : 1.0f;
}

bool inState(const combat::Enemy& enemy, std::string_view state) {
  return enemy.animator && enemy.animator->currentState() == state;
}

// A missing visual counts as shown, so a guard without an object of its own is still drawn.
bool shown(const platform::Object* visual) { return visual == nullptr || visual->activeInHierarchy(); }

// The crate's bonus as a symbol on its front, in screen pixels.
void bonusSymbol(platform::DrawList& list, session::EnemyBonus bonus, Vec2 c, float r, Color color,
                 Color ink) {
  // The larger ink disc goes first and leaves a 3 pixel rim around the coloured one.
  list.add(platform::CircleCommand{c.x, c.y, r + 3, ink, true});
  list.add(platform::CircleCommand{c.x, c.y, r, color, true});
  switch (bonus) {
    case session::EnemyBonus::HealthBonus:  // a cross
      list.add(platform::FillRectCommand{{c.x - r * 0.6f, c.y - r * 0.2f, r * 1.2f, r * 0.4f}, ink});
      list.add(platform::FillRectCommand{{c.x - r * 0.2f, c.y - r * 0.6f, r * 0.4f, r * 1.2f}, ink});
      break;
    case session::EnemyBonus::ChargeBonus:  // a bolt
      list.add(
          platform::LineCommand{c.x + r * 0.3f, c.y - r * 0.7f, c.x - r * 0.25f, c.y + r * 0.05f, ink, 4});
      list.add(
          platform::LineCommand{c.x - r * 0.25f, c.y + r * 0.05f, c.x + r * 0.25f, c.y - r * 0.05f, ink, 4});
      list.add(
          platform::LineCommand{c.x + r * 0.25f, c.y - r * 0.05f, c.x - r * 0.3f, c.y + r * 0.7f, ink, 4});
      break;
    case session::EnemyBonus::ReachBonus:  // arrows out to both sides
      list.add(platform::LineCommand{c.x - r * 0.7f, c.y, c.x + r * 0.7f, c.y, ink, 4});
      // The sign mirrors one arrowhead to make the other.
      for (float s : {-1.0f, 1.0f}) {
        list.add(
            platform::LineCommand{c.x + s * r * 0.7f, c.y, c.x + s * r * 0.35f, c.y - r * 0.35f, ink, 4});
        list.add(
            platform::LineCommand{c.x + s * r * 0.7f, c.y, c.x + s * r * 0.35f, c.y + r * 0.35f, ink, 4});
      }
      break;
    default:  // grants nothing
      // Starting 0.7 r above the centre with a size of 1.4 r centres the sign vertically: for r =
      // 20, 14 up and 28 high.
      list.add(platform::TextCommand{"?", c.x, c.y - r * 0.7f, r * 1.4f, ink, platform::TextAlign::Center});
      break;
  }
}

void sideSwitcherMark(platform::DrawList& list, const platform::Camera& camera, const EnemyFrame& f,
                      Color color) {
  // Two arrows across the chest, one each way, and a two-tone mask.
  const float y = f.torsoY;
  const float span = 0.34f * f.torsoWidth;
  const float cx = f.x + f.face * f.lean;
  for (float s : {-1.0f, 1.0f}) {
    // The arrow pointing left sits below the chest's middle and the one pointing right above it,
    // so they do not overlap. They ignore face and look the same on both sides.
    const float ay = y + s * 0.12f * f.torsoHeight;
    camera.line(list, {cx - s * span, ay}, {cx + s * span, ay}, color, 3);
    camera.line(list, {cx + s * span, ay}, {cx + s * span * 0.55f, ay + 0.08f * f.torsoHeight}, color, 3);
    camera.line(list, {cx + s * span, ay}, {cx + s * span * 0.55f, ay - 0.08f * f.torsoHeight}, color, 3);
  }
  // The mask covers the rear half of the head: 0.26 widths centred 0.12 behind the middle runs
  // from -0.25 to 0.01.
  camera.fillRect(list, {f.x + f.face * (f.head.x - 0.12f * f.width), f.head.y},
                  {0.26f * f.width, f.headHeight}, faded(color, 0.8f));
}

void throwerMarks(platform::DrawList& list, const platform::Camera& camera,
                  const combat::HitAndRunEnemy& thrower, const EnemyFrame& f, Color trim, Color steel) {
  // A bandolier of knives across the chest.
  const float cx = f.x + f.face * f.lean;
  const Vec2 from{cx - f.face * 0.45f * f.torsoWidth, f.torsoY + 0.45f * f.torsoHeight};
  const Vec2 to{cx + f.face * 0.45f * f.torsoWidth, f.torsoY - 0.45f * f.torsoHeight};
  camera.line(list, from, to, trim, 5);
  for (int i = 1; i <= 3; ++i) {
    // Puts the knives at a quarter, half and three quarters of the strap, clear of both ends.
    const float k = static_cast<float>(i) / 4;
    const Vec2 at = from + (to - from) * k;
    camera.line(list, at, at + Vec2{0, 0.1f * f.height}, steel, 3);
  }
  // Once struck, the thrower keeps the bandolier but no longer holds a star.
  if (thrower.struck) return;
  // The throwing star in the striking hand, turning as it walks.
  const Vec2 hand{f.x + f.face * f.hand.x, f.hand.y};
  // The angle follows the time in the current animator state, so it starts again when the state
  // changes. Without an animator the star stands still.
  const float spin = thrower.animator ? thrower.animator->stateTime() * 9 : 0.0f;
  const float r = 0.16f * f.width;
  for (int i = 0; i < 4; ++i) {
    // 1.5708 is a quarter turn in radians, which spaces the four points evenly.
    const float a = spin + static_cast<float>(i) * 1.5708f;
    camera.line(list, hand, hand + Vec2{std::cos(a) * r, std::sin(a) * r}, steel, 4);
  }
  camera.circle(list, hand, 0.05f * f.width, trim);
}

// A tower shield before the body: charged strikes stop here.
void towerShield(platform::DrawList& list, const platform::Camera& camera, const EnemyFrame& f, Color steel,
                 Color trim, Color bolt) {
  // Stands in front of the torso, on the side of the fighter, and moves with the lean.
  const float sx = f.x + f.face * (f.lean + 0.7f * f.torsoWidth);
  // Centred at 0.45 heights and 0.78 high, the shield runs from 0.06 to 0.84 of the figure,
  // leaving feet and head visible.
  const float sy = 0.45f * f.height;
  // Six units larger than the steel plate drawn over it, which leaves a border of 3 on each side.
  camera.fillRect(list, {sx, sy}, {0.3f * f.width + 6, 0.78f * f.height + 6}, trim);
  camera.fillRect(list, {sx, sy}, {0.3f * f.width, 0.78f * f.height}, steel);
  for (float k : {-0.3f, 0.3f}) camera.circle(list, {sx, sy + k * f.height}, 3, trim);
  // A crossed-out bolt: no charge gets through.
  const float b = 0.12f * f.height;
  camera.line(list, {sx + 0.3f * b, sy + b}, {sx - 0.3f * b, sy}, bolt, 4);
  camera.line(list, {sx - 0.3f * b, sy}, {sx + 0.3f * b, sy}, bolt, 4);
  camera.line(list, {sx + 0.3f * b, sy}, {sx - 0.3f * b, sy - b}, bolt, 4);
  camera.line(list, {sx - b, sy - b}, {sx + b, sy + b}, trim, 4);
}

// A crackling bubble: only a charged strike breaks it.
void chargeBubble(platform::DrawList& list, const platform::Camera& camera, const EnemyFrame& f, Color charge,
                  float time) {
  // With a height of 100 the bubble reaches from -10 to 114, so it encloses the whole figure.
  const Vec2 c{f.x + f.face * f.lean, 0.52f * f.height};
  const float r = 0.62f * f.height;
  camera.circle(list, c, r, faded(charge, 0.14f), true);
  camera.circle(list, c, r, faded(charge, 0.9f), false);
  camera.circle(list, c, r * 0.94f, faded(charge, 0.45f), false);
  for (int i = 0; i < 5; ++i) {
    // 1.2566 is a fifth of a full turn, so the five sparks are evenly spaced and circle together
    // as time passes.
    const float a = time * 3 + static_cast<float>(i) * 1.2566f;
    const Vec2 on = c + Vec2{std::cos(a) * r, std::sin(a) * r};
    // The inner end is 0.15 radians ahead and at 0.82 of the radius, which slants each spark
    // inwards.
    const Vec2 in = c + Vec2{std::cos(a + 0.15f) * r * 0.82f, std::sin(a + 0.15f) * r * 0.82f};
    camera.line(list, on, in, charge, 2);
  }
}

// Taller than the tower shield: 0.95 heights around the middle cover the figure almost from floor
// to crown. The ring goes first, so the shield overlaps it.
void minibossGuard(platform::DrawList& list, const platform::Camera& camera, const EnemyFrame& f, Color steel,
                   Color trim, Color charge) {
  const float sx = f.x + f.face * (f.lean + 0.8f * f.torsoWidth);
  camera.circle(list, {f.x + f.face * f.lean, 0.5f * f.height}, 0.66f * f.height, faded(steel, 0.5f), false);
  camera.fillRect(list, {sx, 0.5f * f.height}, {0.24f * f.width + 6, 0.95f * f.height + 6}, trim);
  camera.fillRect(list, {sx, 0.5f * f.height}, {0.24f * f.width, 0.95f * f.height}, steel);
  camera.fillRect(list, {sx, 0.5f * f.height}, {0.08f * f.width, 0.6f * f.height}, charge);
}

}  // namespace

// A pointer cast yields null when the type does not match, so a plain enemy passes through all
// five tests. The pointers refer to the enemy itself and are valid only while it lives.
EnemyVariant::EnemyVariant(const combat::Enemy& enemy) {
  // The variants derive from Enemy side by side, so the first match is the only one.
  if ((crate = dynamic_cast<const combat::BonusCrate*>(&enemy))) return;
  if ((switcher = dynamic_cast<const combat::SideSwitcher*>(&enemy))) return;
  if ((boss = dynamic_cast<const combat::PatternMiniboss*>(&enemy))) return;
  if ((thrower = dynamic_cast<const combat::HitAndRunEnemy*>(&enemy))) return;
  guarded = dynamic_cast<const combat::GuardedEnemy*>(&enemy);
}

// True means the enemy was a crate and is completely drawn, whole or broken, so the caller must
// not draw a figure as well.
bool drawBonusCrate(platform::DrawList& list, const platform::Camera& camera, const BattleViewLayout& layout,
                    const combat::Enemy& enemy, const EnemyVariant& variant) {
  const combat::BonusCrate* crate = variant.crate;
  if (crate == nullptr) return false;
  const float x = enemy.object().transform().localPosition.x +
                  (enemy.body != nullptr ? enemy.body->transform().localPosition.x : 0.0f);
  const Color wood{176, 112, 58, 255};
  const Color plank{138, 84, 40, 255};
  const Color dark{58, 34, 20, 255};
  const float s = crateSize;
  if (enemy.killed) {
    // Broken: the boards fly apart.
    for (int i = 0; i < 6; ++i) {
      // 1.047 is a sixth of a full turn in radians: the six boards form a ring, which the 0.3
      // tilts a little.
      const float a = static_cast<float>(i) * 1.047f + 0.3f;
      const Vec2 at{x + std::cos(a) * s * 0.7f, s * 0.5f + std::sin(a) * s * 0.6f};
      camera.line(list, at, at + Vec2{std::cos(a + 1) * s * 0.3f, std::sin(a + 1) * s * 0.3f}, plank, 7);
    }
    return true;
  }
  camera.fillRect(list, {x, s / 2}, {s + 8, s + 8}, dark);
  camera.fillRect(list, {x, s / 2}, {s, s}, wood);
  for (float k : {-0.25f, 0.25f}) camera.fillRect(list, {x, s / 2 + k * s}, {s, 3}, plank);
  camera.line(list, {x - s / 2, 0}, {x + s / 2, s}, plank, 7 * camera.zoom);
  camera.fillRect(list, {x, s - 5}, {s, 10}, plank);
  camera.fillRect(list, {x, 5}, {s, 10}, plank);
  const Vec2 centre = camera.worldToScreen({x, s / 2});
  const auto bonus = static_cast<std::size_t>(crate->values.crateBonus);
  // A bonus value beyond the colour table gets a default colour instead of reading past its end.
  const Color color = bonus < layout.bonusColors.size() ? layout.bonusColors[bonus] : Color{};
  // The symbol is drawn in pixels, so its radius is scaled by the zoom to stay in proportion to
  // the crate: 84 * 0.22 + 4 is about 22 at zoom 1 and 41 at zoom 2.
  bonusSymbol(list, crate->values.crateBonus, centre, s * 0.22f * camera.zoom + 4, color, {20, 16, 34, 255});
  return true;
}

// A factor the caller multiplies into the pose's own alpha; 1 leaves the figure as it is.
float variantAlpha(const combat::Enemy& enemy, const EnemyVariant& variant) {
  if (const combat::SideSwitcher* switcher = variant.switcher) {
    // Comes before the animator states, so a pending or running switch holds 0.3 whatever clip is
    // playing.
    if (switcher->switching || switcher->switchPending) return 0.3f;
    if (inState(enemy, "fade_out")) return 1 - progressOf(enemy);
    // Never below 0.3, the value held during the switch, so the figure does not vanish as it fades
    // back in: progress 0.1 still gives 0.3, and 0.6 gives 0.6.
    if (inState(enemy, "fade_in")) return std::max(0.3f, progressOf(enemy));
  }
  if (variant.boss != nullptr && variant.boss->switchingSides) return 0.4f;
  if (variant.thrower != nullptr && variant.thrower->struck) return 0.55f;
  return 1;
}

// The same flag that dims the thrower to 0.55 also puts it into the backward dash pose.
bool variantDashing(const EnemyVariant& variant) {
  return variant.thrower != nullptr && variant.thrower->struck;
}

void drawVariantMarks(platform::DrawList& list, const platform::Camera& camera,
                      const BattleViewLayout& layout, const EnemyLook& look, const combat::Enemy& enemy,
                      const EnemyVariant& variant, const EnemyFrame& frame) {
  // All mark colours take on the body's alpha here, so the marks fade together with it.
  const Color trim = faded(look.trim, frame.alpha);
  const Color steel = faded(layout.armor, frame.alpha);
  const Color charge = faded(layout.fighter.charge, frame.alpha);
  if (variant.switcher != nullptr) {
    const auto bonus = static_cast<std::size_t>(session::EnemyBonus::ReachBonus);
    sideSwitcherMark(list, camera, frame, faded(layout.bonusColors[bonus], frame.alpha));
  }
  if (variant.thrower != nullptr) throwerMarks(list, camera, *variant.thrower, frame, trim, steel);
  // Marks above belong to the body and stay on it while it dies; the guards below disappear at the
  // moment of the kill.
  if (enemy.killed) return;
  if (variant.guarded != nullptr && shown(variant.guarded->guardVisual)) {
    const float time = enemy.animator ? enemy.animator->stateTime() : 0.0f;
    // The guard's look tells the player which strike works: the shield for an enemy that
    // withstands charged strikes, the bubble for the other kind.
    if (enemy.isChargeProof()) {
      towerShield(list, camera, frame, steel, trim, charge);
    } else {
      chargeBubble(list, camera, frame, charge, time);
    }
  }
  if (variant.boss != nullptr && variant.boss->guarded)
    minibossGuard(list, camera, frame, steel, trim, charge);
}

}  // namespace dojo::frontend
