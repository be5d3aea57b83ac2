/*
 * Draws the fighter as a jointed figure built anew for each call from a pose, with no state kept
 * between calls. figureStateOf() gathers what the drawing needs from the fighter and its motion.
 * drawFighterFigure() then turns the move and its time into a pose, the pose into joint positions,
 * and the joints into outlined shapes. Coordinates are pose units with the floor at y 0 and
 * positive x towards the front; the pen mirrors and scales them. Nothing is sorted later, so the
 * order of the calls decides what covers what.
 */
#include "frontend/FighterFigure.h"

#include <algorithm>
#include <cmath>

#include "combat/PlayerFighter.h"
#include "frontend/FighterLook.h"
#include "frontend/FighterMotion.h"
#include "frontend/ShapePen.h"
#include "frontend/WeaponShapes.h"
#include "platform/drawing/DrawList.h"
#include "platform/objects/Object.h"

namespace dojo::frontend {

namespace {

using platform::Color;
using platform::DrawList;
using platform::Vec2;

// Proportions in pose units.
constexpr float thigh = 44, shin = 44, upperArm = 34, forearm = 32;
constexpr float torsoLength = 62, shoulderDrop = 8, neckLength = 9, headRadius = 16;
constexpr float thighWidth = 15, shinWidth = 13, upperArmWidth = 12, forearmWidth = 10, torsoWidth = 30;
constexpr float outlineWidth = 3.5f;
constexpr float throwHeight = 120;

// Joint positions in pose units, before mirroring and scaling. Front and back name the limb nearer
// to or farther from the viewer, as the drawing order shows.
struct Skeleton {
  Vec2 hip, shoulder, neck, head;
  Vec2 frontElbow, frontHand, backElbow, backHand;
  Vec2 frontKnee, frontFoot, backKnee, backFoot;
  Vec2 torsoAxis;  // hip to neck, unit
};

// How far the foot lies below the hip. Angles count from straight down, so direction() gives a
// negative y for a hanging limb and the minus makes the result positive. A straight leg gives 88;
// a thigh raised by 60 degrees over an upright shin gives 22 + 44 = 66.
float legHeight(Limb leg) { return -(direction(leg.upper).y * thigh + direction(leg.lower).y * shin); }

// Works outwards from the hip, each joint being the previous one plus a limb's length along its
// angle. Limb angles are absolute, so leaning the torso moves the shoulders but does not turn the
// arms.
Skeleton skeletonOf(const FighterPose& pose) {
  Skeleton s;
  // The leg reaching farther down sets the hip's height, so that foot stands on the floor without
  // the pose storing a height. With reaches of 88 and 66 the hip is at 88 and the other foot hangs
  // 22 up. A negative lift counts as zero, which keeps the feet from sinking.
  s.hip = {pose.hipX,
           std::max(legHeight(pose.frontLeg), legHeight(pose.backLeg)) + std::max(0.0f, pose.lift)};
  s.frontKnee = s.hip + direction(pose.frontLeg.upper) * thigh;
  s.frontFoot = s.frontKnee + direction(pose.frontLeg.lower) * shin;
  s.backKnee = s.hip + direction(pose.backLeg.upper) * thigh;
  s.backFoot = s.backKnee + direction(pose.backLeg.lower) * shin;
  // The lean counts from straight up towards the front: direction() counts from straight down.
  s.torsoAxis = direction(180 - pose.torso);
  s.neck = s.hip + s.torsoAxis * torsoLength;
  s.shoulder = s.hip + s.torsoAxis * (torsoLength - shoulderDrop);
  // The head's angle adds to the torso's, so the head follows the lean. Its centre sits 9 + 16 =
  // 25 units past the neck.
  s.head = s.neck + direction(180 - pose.torso - pose.head) * (neckLength + headRadius);
  s.frontElbow = s.shoulder + direction(pose.frontArm.upper) * upperArm;
  s.frontHand = s.frontElbow + direction(pose.frontArm.lower) * forearm;
  s.backElbow = s.shoulder + direction(pose.backArm.upper) * upperArm;
  s.backHand = s.backElbow + direction(pose.backArm.lower) * forearm;
  return s;
}

// The point whose path the strike's streak follows. The hip is a mere fallback for a pose without
// a trail; drawTrail() returns before asking in that case.
Vec2 trailPoint(const FighterPose& pose, const Skeleton& s, combat::WeaponKind weapon) {
  switch (pose.trail) {
    case Trail::FrontHand:
      return s.frontHand;
    case Trail::BackHand:
      return s.backHand;
    case Trail::FrontFoot:
      return s.frontFoot;
    case Trail::BackFoot:
      return s.backFoot;
    case Trail::Weapon:
      return weaponTip(weapon, pose.weaponInBackHand ? s.backHand : s.frontHand, pose.weapon);
    case Trail::None:
      break;
  }
  return s.hip;
}

// Draws outlined parts through the pen. It holds references to the list, the pen and the look, so
// it must not outlive the drawing call that made it.
class Painter {
 public:
  Painter(DrawList& list, const ShapePen& pen, const FighterLook& look)
      : list_(list), pen_(pen), look_(look) {}

  // A rounded part: the outline first, then the fill, each with round ends.
  void capsule(Vec2 a, Vec2 b, float width, Color fill) const {
    // The outline's width is added once to the full width, so half of it shows on either side: a
    // thigh of 15 gets an 18.5 wide base with a 1.75 border.
    const float outer = width + outlineWidth;
    pen_.line(list_, a, b, look_.outline, outer);
    pen_.circle(list_, a, outer / 2, look_.outline);
    pen_.circle(list_, b, outer / 2, look_.outline);
    pen_.line(list_, a, b, fill, width);
    pen_.circle(list_, a, width / 2, fill);
    pen_.circle(list_, b, width / 2, fill);
  }

  void ball(Vec2 c, float radius, Color fill) const {
    // Half the outline's width, because this is a radius; the border then matches the one on the
    // capsules.
    pen_.circle(list_, c, radius + outlineWidth / 2, look_.outline);
    pen_.circle(list_, c, radius, fill);
  }

  // A four-pointed sparkle.
  void star(Vec2 c, float size, float turn, Color color) const {
    // Two crossed strokes, each running the full size both ways from the centre, make the four
    // points.
    const Vec2 a = direction(turn) * size;
    const Vec2 b = direction(turn + 90) * size;
    pen_.line(list_, c - a, c + a, color, size * 0.28f);
    pen_.line(list_, c - b, c + b, color, size * 0.28f);
    pen_.circle(list_, c, size * 0.25f, color);
  }

  const ShapePen& pen() const { return pen_; }
  DrawList& list() const { return list_; }

 private:
  DrawList& list_;
  const ShapePen& pen_;
  const FighterLook& look_;
};

struct Palette {
  Color gi, giShade, skin, skinShade, trim, hair;
};

// The flash is capped at 0.85, so the figure keeps a little of its own colours at full strength.
// The shaded skin is darkened towards the outline before the flash is mixed in, and the hair does
// not flash.
Palette paletteOf(const FighterLook& look, float flash) {
  const float k = std::clamp(flash, 0.0f, 1.0f) * 0.85f;
  return {platform::mixRgb(look.gi, look.flash, k),
          platform::mixRgb(look.giShade, look.flash, k),
          platform::mixRgb(look.skin, look.flash, k),
          platform::mixRgb(platform::mixRgb(look.skin, look.outline, 0.18f), look.flash, k),
          platform::mixRgb(look.trim, look.flash, k),
          look.hair};
}

// Runs before the body parts, so they cover it. The move's own seconds drive the animation, which
// therefore begins afresh with the move.
void drawEffectBehind(const Painter& p, const FighterLook& look, const FighterPose& pose, const Skeleton& s,
                      const FighterFigureState& state) {
  const Vec2 centre = s.hip + s.torsoAxis * (torsoLength * 0.4f);
  const float t = state.seconds;
  switch (pose.effect) {
    case PoseEffect::Charge: {
      // Rings gathering inwards and sparks rising.
      for (int i = 0; i < 3; ++i) {
        // A third of a cycle lies between the rings. As the phase goes from 0 to 1 the radius
        // shrinks from 130 to 50 and the opacity grows from 0.2 to 0.8, about 2.2 times a second.
        const float phase = std::fmod(t * 2.2f + static_cast<float>(i) / 3, 1.0f);
        p.pen().circle(p.list(), centre, 130 - 80 * phase, withAlpha(look.charge, 0.2f + 0.6f * phase),
                       false);
      }
      p.pen().circle(p.list(), centre, 70, withAlpha(look.charge, 0.14f));
      for (int i = 0; i < 6; ++i) {
        const float x = -54 + 21.6f * static_cast<float>(i);
        // The offset of 47 staggers the sparks: at time zero they start at 0, 47, 94, 141, 188 and
        // 35. Each fades to nothing as it nears 200, which hides its jump back to the floor.
        const float y = std::fmod(t * 260 + static_cast<float>(i * 47), 200.0f);
        p.pen().line(p.list(), {x, y}, {x, y + 18}, withAlpha(look.charge, 1 - y / 200), 3);
      }
      break;
    }
    case PoseEffect::Reach: {
      // Waves running out along the floor to both sides.
      for (int i = 0; i < 3; ++i) {
        // The waves are 70 apart, a third of the 210 they travel, so they stay evenly spread. They
        // fade out on the way from 40 to 250 and start again.
        const float reach = 40 + std::fmod(t * 520 + static_cast<float>(i) * 70, 210.0f);
        const Color c = withAlpha(look.reach, 1 - (reach - 40) / 210);
        p.pen().line(p.list(), {reach, 4}, {reach + 26, 4}, c, 5);
        p.pen().line(p.list(), {-reach, 4}, {-reach - 26, 4}, c, 5);
      }
      p.pen().circle(p.list(), s.frontHand, 14 + 6 * std::sin(t * 20), withAlpha(look.reach, 0.7f), false);
      p.pen().circle(p.list(), s.backHand, 14 + 6 * std::cos(t * 20), withAlpha(look.reach, 0.7f), false);
      break;
    }
    case PoseEffect::Dash: {
      if (t > 0.3f) break;
      const float fade = 1 - t / 0.3f;
      for (int i = 0; i < 4; ++i) {
        const float y = 40 + 34 * static_cast<float>(i);
        // The remainder varies the streaks without random numbers: the lengths are 60, 85, 110 and
        // 60, the same in every frame.
        const float length = 60 + 25 * static_cast<float>((i * 7) % 3);
        p.pen().line(p.list(), {s.hip.x - 30, y}, {s.hip.x - 30 - length, y},
                     withAlpha(look.trail, 0.55f * fade), 3);
      }
      break;
    }
    // The glint belongs on top of the weapon, so drawFighterFigure() draws it after the body.
    case PoseEffect::Glint:
    case PoseEffect::None:
      break;
  }
}

// The forearm goes first so that the sleeve covers its end at the elbow, and the fist last so that
// it covers the wrist.
void drawArm(const Painter& p, Vec2 shoulder, Vec2 elbow, Vec2 hand, Color sleeve, Color skin) {
  p.capsule(elbow, hand, forearmWidth, skin);
  p.capsule(shoulder, elbow, upperArmWidth, sleeve);
  p.ball(hand, 7.5f, skin);
}

void drawLeg(const Painter& p, Vec2 hip, Vec2 knee, Vec2 foot, float lower, Color cloth, Color skin) {
  // The foot stands at a right angle to the shin: an upright shin, angle 0, points the toes
  // straight ahead.
  const Vec2 toes = foot + direction(lower + 90) * 13;
  p.capsule(foot, toes, 8, skin);
  p.capsule(knee, foot, shinWidth, cloth);
  p.capsule(hip, knee, thighWidth, cloth);
}

void drawHead(const Painter& p, const FighterLook& look, const FighterPose& pose, const Skeleton& s,
              const Palette& colors, float clock) {
  const float tilt = pose.torso + pose.head;
  // Converts offsets in the head's own axes, forward and up, into pose units. Everything placed
  // through it turns with the torso and the head together.
  auto at = [&](float forward, float up) {
    return s.head + direction(90 - tilt) * forward + direction(180 - tilt) * up;
  };
  // Headband tails flutter behind; the bun sits at the back.
  const float wave = 4 * std::sin(clock * 9);
  // Both outlines come before both coloured strokes, so neither tail's outline cuts across the
  // other tail's colour.
  p.pen().line(p.list(), at(-12, 5), at(-34, 2 + wave), look.outline, 6.5f);
  p.pen().line(p.list(), at(-12, 5), at(-30, -8 - wave), look.outline, 6.5f);
  p.pen().line(p.list(), at(-12, 5), at(-34, 2 + wave), colors.trim, 3.5f);
  p.pen().line(p.list(), at(-12, 5), at(-30, -8 - wave), colors.trim, 3.5f);
  p.ball(at(-11, 13), 7, colors.hair);
  p.ball(s.head, headRadius, colors.hair);
  // The face is slightly smaller than the hair's disc and shifted forwards and down, which leaves
  // hair showing at the back and the top.
  p.pen().circle(p.list(), at(2, -1.5f), headRadius - 1.5f, colors.skin);
  p.pen().line(p.list(), at(-15, 5), at(15, 5), colors.trim, 5);
  p.pen().circle(p.list(), at(9, 0), 2.2f, look.outline);
  p.pen().line(p.list(), at(5, 3.5f), at(12, 2.5f), look.outline, 1.6f);
}

void drawTorso(const Painter& p, const FighterLook& look, const FighterPose& pose, const Skeleton& s,
               const Palette& colors, float clock) {
  const Vec2 across = direction(90 - pose.torso);  // towards the front
  const float wave = 3 * std::sin(clock * 7 + 1);
  // The belt's loose end is drawn before the jacket, so its root is hidden. The drop is added
  // straight down and not along the torso, so it hangs towards the floor however far the fighter
  // leans.
  p.pen().line(p.list(), s.hip - across * 12, s.hip - across * 22 + Vec2{0, -22 + wave}, look.outline, 7);
  p.pen().line(p.list(), s.hip - across * 12, s.hip - across * 22 + Vec2{0, -22 + wave}, colors.trim, 4);
  p.capsule(s.hip + s.torsoAxis * 4, s.shoulder, torsoWidth, colors.gi);
  // The lapel of the jacket and the belt.
  p.pen().line(p.list(), s.shoulder - across * 4, s.hip + s.torsoAxis * 16 + across * 8,
               platform::mixRgb(colors.gi, look.outline, 0.35f), 2.5f);
  // The dark stroke is both longer and wider than the coloured one over it, which gives the belt
  // its border on all sides.
  p.pen().line(p.list(), s.hip + s.torsoAxis * 6 - across * 16, s.hip + s.torsoAxis * 6 + across * 16,
               look.outline, 9);
  p.pen().line(p.list(), s.hip + s.torsoAxis * 6 - across * 15, s.hip + s.torsoAxis * 6 + across * 15,
               colors.trim, 6);
  p.ball(s.hip + s.torsoAxis * 6 + across * 4, 3.5f, colors.trim);
}

// Rebuilds the path of the strike from the key pose instead of remembering earlier frames, so the
// streak does not depend on the frame rate. Each sample needs a skeleton of its own, because
// turning the pose back can move every joint before the tracked point.
void drawTrail(const Painter& p, const FighterLook& look, const FighterMove& move, const FighterPose& key,
               float seconds) {
  if (key.trail == Trail::None || key.sweep == 0 || seconds >= trailSeconds) return;
  // The streak lengthens until strikeSeconds, then keeps its shape and fades out until
  // trailSeconds.
  const float reached = std::clamp(seconds / strikeSeconds, 0.0f, 1.0f);
  const float fade = 1 - std::clamp((seconds - strikeSeconds) / (trailSeconds - strikeSeconds), 0.0f, 1.0f);
  constexpr int steps = 12;
  const float start = key.sweep * 0.85f;
  Vec2 previous = trailPoint(key, skeletonOf(turnedBack(key, start)), move.weapon);
  for (int i = 1; i <= steps; ++i) {
    const float k = static_cast<float>(i) / steps;
    // The turn back shrinks from the start towards the key pose. For a sweep of 100 the start is
    // 85; halfway through the strike the newest sample is still 42.5 back, and once the strike is
    // complete it is the key pose itself.
    const FighterPose turned = turnedBack(key, start * (1 - k * reached));
    const Vec2 point = trailPoint(turned, skeletonOf(turned), move.weapon);
    // A wide faint stroke lies under a narrow bright one. Both gain width and opacity with k, so
    // the streak tapers towards its oldest end.
    p.pen().line(p.list(), previous, point, withAlpha(look.trim, 0.35f * fade * k), 6 + 14 * k);
    p.pen().line(p.list(), previous, point, withAlpha(look.trail, 0.85f * fade * k), 2 + 6 * k);
    previous = point;
  }
}

void drawStunMarker(const Painter& p, const FighterLook& look, const Skeleton& s, float clock) {
  for (int i = 0; i < 3; ++i) {
    // 2.0944 radians is a third of a turn, which spaces the three sparkles evenly on a flat
    // ellipse above the head. They dim on its lower half.
    const float a = clock * 5 + static_cast<float>(i) * 2.0944f;
    const Vec2 c = s.head + Vec2{std::cos(a) * 26, 30 + std::sin(a) * 7};
    p.star(c, 8, clock * 240, withAlpha(look.stun, std::sin(a) < 0 ? 0.6f : 1.0f));
  }
}

void drawShield(const Painter& p, const FighterLook& look, const Skeleton& s, float clock) {
  // Centred from the hip with a fixed offset, so the shield does not swing when the torso leans.
  // Its outer radius moves between 114 and 122.
  const Vec2 centre = s.hip + Vec2{0, 12};
  const float breathe = 4 * std::sin(clock * 6);
  p.pen().circle(p.list(), centre, 118 + breathe, withAlpha(look.shield, 0.16f));
  p.pen().circle(p.list(), centre, 118 + breathe, withAlpha(look.shield, 0.9f), false);
  p.pen().circle(p.list(), centre, 110 + breathe, withAlpha(look.shield, 0.4f), false);
  // A highlight near the top towards the light.
  p.pen().line(p.list(), centre + direction(150) * 96, centre + direction(125) * 96,
               withAlpha(look.edge, 0.7f), 5);
}

}  // namespace

FighterFigureState figureStateOf(const combat::PlayerFighter& fighter, const FighterMotion& motion,
                                 float beatPulse) {
  FighterFigureState state;
  state.x = fighter.currentX();
  // A scale of zero or more means the fighter faces left, and so does a missing body.
  state.facingLeft = fighter.body == nullptr || fighter.body->transform().localScale.x >= 0;
  state.move = motion.move();
  state.seconds = motion.seconds();
  state.clock = motion.clock();
  // The flash starts at full strength and fades over 0.3 seconds: a flashTime of 0.15 gives 0.5.
  // The clamp holds it at 0 if the flag stays set for longer.
  state.flash = fighter.flashing ? std::clamp(1 - fighter.flashTime / 0.3f, 0.0f, 1.0f) : 0.0f;
  state.shield = fighter.shieldUp;
  // A dead fighter shows no stun sparkles, even while the stun flag is still set.
  state.stunned = fighter.isStunnedNow && !fighter.dead;
  state.beatPulse = beatPulse;
  return state;
}

// The pose must be final before skeletonOf() runs, since the parts are placed from the skeleton.
void drawFighterFigure(DrawList& list, const platform::Camera& camera, const FighterLook& look,
                       const FighterFigureState& state) {
  FighterPose pose = poseAt(state.move, state.seconds);
  // The unblended pose of the move, needed by the trail; pose itself is the one for this moment.
  const FighterPose key = keyPose(state.move);
  const bool resting =
      state.move.value == combat::move::idle && state.move.pickup == combat::WeaponKind::None;
  if (resting) {
    // Breathing, and a dip on the beat.
    pose.torso += 1.5f * std::sin(state.clock * 2.4f);
    // Opening the legs shortens their downward reach, and skeletonOf() lowers the hip to match, so
    // the dip needs no height of its own and the feet stay on the floor.
    pose.frontLeg.upper += 4 * state.beatPulse;
    pose.backLeg.upper -= 4 * state.beatPulse;
  }
  const Skeleton s = skeletonOf(pose);
  const ShapePen pen(camera, {state.x, 0}, state.facingLeft ? -1.0f : 1.0f, look.scale);
  const Painter p(list, pen, look);
  const Palette colors = paletteOf(look, state.flash);
  // While a weapon is being picked up, that one is shown in place of the one the move uses.
  const combat::WeaponKind weapon =
      state.move.pickup != combat::WeaponKind::None ? state.move.pickup : state.move.weapon;
  const bool weaponShown = weapon != combat::WeaponKind::None && pose.weaponShown;
  const Vec2 weaponHand = pose.weaponInBackHand ? s.backHand : s.frontHand;
  // In degrees, two full turns a second.
  const float spin = state.clock * 720;

  // A soft shadow under the feet.
  pen.line(list, {s.hip.x - 38, 1}, {s.hip.x + 38, 1}, withAlpha(look.outline, 0.45f), 9);
  drawEffectBehind(p, look, pose, s, state);

  // From the far side to the near side: back arm and anything it holds, back leg, torso, front
  // leg, head, front arm. Moving a call changes which limb passes in front.
  drawArm(p, s.shoulder, s.backElbow, s.backHand, colors.giShade, colors.skinShade);
  if (weaponShown && pose.weaponInBackHand)
    drawWeapon(list, pen, weapon, weaponHand, pose.weapon, spin, look);
  drawLeg(p, s.hip, s.backKnee, s.backFoot, pose.backLeg.lower, colors.giShade, colors.skinShade);
  drawTorso(p, look, pose, s, colors, state.clock);
  drawLeg(p, s.hip, s.frontKnee, s.frontFoot, pose.frontLeg.lower, colors.gi, colors.skin);
  drawHead(p, look, pose, s, colors, state.clock);
  drawArm(p, s.shoulder, s.frontElbow, s.frontHand, colors.gi, colors.skin);
  // A weapon in the front hand comes after the front arm, while one in the back hand was drawn
  // earlier so that the body can cover it.
  if (weaponShown && !pose.weaponInBackHand)
    drawWeapon(list, pen, weapon, weaponHand, pose.weapon, spin, look);

  if (state.move.pickup == combat::WeaponKind::None) drawTrail(p, look, state.move, key, state.seconds);
  if (pose.effect == PoseEffect::Glint) {
    const Vec2 tip = weaponTip(weapon, weaponHand, pose.weapon);
    p.star(tip, 14 + 5 * std::sin(state.seconds * 14), state.seconds * 200, look.edge);
  }
  // The second half of the charge effect: the glow on the fists has to lie over the arms, whereas
  // the rings and sparks were drawn behind the body.
  if (pose.effect == PoseEffect::Charge) {
    pen.circle(list, s.frontHand, 11, withAlpha(look.charge, 0.6f));
    pen.circle(list, s.backHand, 11, withAlpha(look.charge, 0.6f));
  }
  if (state.stunned) drawStunMarker(p, look, s, state.clock);
  // Comes last, so the translucent bubble tints the whole figure.
  if (state.shield) drawShield(p, look, s, state.clock);
}

// Draws a thrown disc at a world x with no fighter involved. The streak is the same length on both
// sides, so the pen's facing can stay at 1 for either direction of flight. The height is in pose
// units and uses the fighter's scale, and the disc makes three turns a second.
void drawFlyingDisc(DrawList& list, const platform::Camera& camera, const FighterLook& look, float x,
                    float clock) {
  const ShapePen pen(camera, {x, 0}, 1, look.scale);
  pen.line(list, {-28, throwHeight}, {28, throwHeight}, withAlpha(look.trail, 0.35f), 5);
  drawDisc(list, pen, {0, throwHeight}, clock * 1080, look);
}

}  // namespace dojo::frontend
