/*
 * Builds each weapon from lines and circles laid out along the unit vector of its angle, so one
 * set of lengths serves every pose. drawWeapon picks the shape by kind, and weaponTip works from
 * the same lengths without drawing. Outlines go down first and wider, with the colours over them,
 * which leaves a rim; reordering the pen calls would hide parts.
 */
#include "frontend/WeaponShapes.h"

#include <cmath>
#include <numbers>

#include "frontend/FighterLook.h"
#include "frontend/ShapePen.h"
#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

namespace {

using platform::Vec2;

constexpr float katanaBlade = 84;
constexpr float katanaHandle = 22;
constexpr float scytheShaftAhead = 74;
constexpr float scytheShaftBehind = 52;
constexpr float discRadius = 15;

// A quarter turn, the same as adding 90 to the angle.
Vec2 perpendicular(Vec2 v) { return {-v.y, v.x}; }

}  // namespace

// An angle of 0 gives (0, -1) and 90 gives (1, 0).
Vec2 direction(float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180;
  return {std::sin(r), -std::cos(r)};
}

// The scythe's curve is replaced by one straight step of 40 along the blade's first heading, and
// the katana's slight bend is left out.
Vec2 weaponTip(combat::WeaponKind weapon, Vec2 hand, float angle) {
  switch (weapon) {
    case combat::WeaponKind::Katana:
      return hand + direction(angle) * katanaBlade;
    case combat::WeaponKind::Scythe:
      return hand + direction(angle) * scytheShaftAhead + direction(angle + 95) * 40;
    case combat::WeaponKind::Disc:
    case combat::WeaponKind::None:
      break;
  }
  return hand;
}

void drawKatana(platform::DrawList& list, const ShapePen& pen, Vec2 hand, float angle,
                const FighterLook& look) {
  const Vec2 d = direction(angle);
  const Vec2 side = perpendicular(d);
  const Vec2 butt = hand - d * katanaHandle;
  pen.line(list, butt, hand, look.outline, 8);
  pen.line(list, butt, hand, look.handle, 5);
  // The blade bends a little towards its back edge near the tip.
  const Vec2 middle = hand + d * (katanaBlade * 0.55f);
  const Vec2 tip = hand + d * katanaBlade + side * 4;
  pen.line(list, hand, middle, look.outline, 7);
  pen.line(list, middle, tip, look.outline, 6);
  pen.line(list, hand, middle, look.blade, 4.5f);
  pen.line(list, middle, tip, look.blade, 3.5f);
  pen.line(list, hand + side * -1.5f, middle + side * -1.5f, look.edge, 1.2f);
  // The guard comes last so that it covers the joint of handle and blade.
  pen.line(list, hand + side * 7, hand - side * 7, look.outline, 6);
  pen.line(list, hand + side * 6, hand - side * 6, look.trim, 3.5f);
}

void drawDisc(platform::DrawList& list, const ShapePen& pen, Vec2 centre, float spin,
              const FighterLook& look) {
  pen.circle(list, centre, discRadius + 2, look.outline);
  pen.circle(list, centre, discRadius, look.disc);
  pen.circle(list, centre, discRadius * 0.72f, look.blade, false);
  pen.circle(list, centre, discRadius * 0.38f, look.outline);
  // Three notches on the rim show the spin.
  for (int i = 0; i < 3; ++i) {
    const Vec2 d = direction(spin + 120.0f * static_cast<float>(i));
    // Each notch runs from 7.5 to 18 from the centre, just past the outline's radius of 17. A spin
    // of 120 looks the same as none.
    pen.line(list, centre + d * (discRadius * 0.5f), centre + d * (discRadius + 3), look.edge, 2.5f);
  }
}

void drawScythe(platform::DrawList& list, const ShapePen& pen, Vec2 hand, float angle,
                const FighterLook& look) {
  const Vec2 d = direction(angle);
  const Vec2 top = hand + d * scytheShaftAhead;
  const Vec2 bottom = hand - d * scytheShaftBehind;
  pen.line(list, bottom, top, look.outline, 8);
  pen.line(list, bottom, top, look.handle, 5);
  pen.line(list, top - d * 6, top + d * 4, look.scythe, 7);
  // The crescent blade: segments bending back towards the shaft, thinning to the point.
  Vec2 at = top;
  // Over the seven segments the heading goes from angle + 95 to angle + 173, while the outline
  // narrows from 11 to 5.
  float heading = angle + 95;
  constexpr int segments = 7;
  for (int i = 0; i < segments; ++i) {
    const float k = static_cast<float>(i) / segments;
    const Vec2 next = at + direction(heading) * 9.5f;
    pen.line(list, at, next, look.outline, 11 - 7 * k);
    at = next;
    heading += 13;
  }
  // The fill retraces the path in a second pass, because in a single loop each outline segment
  // would overlap the fill before it. Step length and turn must stay equal in both loops.
  at = top;
  heading = angle + 95;
  for (int i = 0; i < segments; ++i) {
    const float k = static_cast<float>(i) / segments;
    const Vec2 next = at + direction(heading) * 9.5f;
    pen.line(list, at, next, look.scythe, 7.5f - 5.5f * k);
    // The blade turns towards growing angles, so heading - 90 points to its outer side, where the
    // edge line lies.
    pen.line(list, at + direction(heading - 90) * (2.5f - 2 * k),
             next + direction(heading - 90) * (2 - 2 * k), look.edge, 1.2f);
    at = next;
    heading += 13;
  }
}

void drawWeapon(platform::DrawList& list, const ShapePen& pen, combat::WeaponKind weapon, Vec2 hand,
                float angle, float spin, const FighterLook& look) {
  switch (weapon) {
    case combat::WeaponKind::Katana:
      drawKatana(list, pen, hand, angle, look);
      break;
    case combat::WeaponKind::Disc:
      drawDisc(list, pen, hand, spin, look);
      break;
    case combat::WeaponKind::Scythe:
      drawScythe(list, pen, hand, angle, look);
      break;
    case combat::WeaponKind::None:
      break;
  }
}

}  // namespace dojo::frontend
