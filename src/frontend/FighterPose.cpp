/*
 * Supplies the fighter's body pose for a move at a given time, as limb angles in degrees and body
 * offsets. keyPose looks up the one pose that stands for a move, idlePose gives the resting stance
 * for the carried weapon, and poseAt blends between them over time. Strikes start from a wind-up
 * that turnedBack derives from the key pose itself, so the tables need no separate wind-up poses.
 * Nothing is stored between calls: the same move and seconds give the same pose.
 */
#include "frontend/FighterPose.h"

#include <algorithm>
#include <array>

namespace dojo::frontend {

namespace {

using combat::WeaponKind;
using P = FighterPose;
using T = Trail;

// Five steps per combo value (0 … 5), alternating sides and heights so a run of strikes reads
// as a combination, not one move repeated.
const std::array<std::array<P, 5>, 6> comboPoses{{
    // 0: punches: jab, cross, hook, uppercut, front kick.
    {{
        {.torso = 12, .frontArm = {88, 90}, .backArm = {15, 160}, .frontLeg = {26, 10}, .backLeg = {-26, -12},
         .trail = T::FrontHand, .sweep = 30},
        {.hipX = 6, .torso = 20, .frontArm = {30, 160}, .backArm = {84, 88}, .frontLeg = {30, 12},
         .backLeg = {-30, -16}, .trail = T::BackHand, .sweep = 40},
        {.torso = 14, .frontArm = {80, 132}, .backArm = {12, 160}, .frontLeg = {24, 8}, .backLeg = {-28, -14},
         .trail = T::FrontHand, .sweep = 70},
        {.torso = 4, .head = -8, .frontArm = {30, 150}, .backArm = {52, 176}, .frontLeg = {20, 4},
         .backLeg = {-20, -6}, .trail = T::BackHand, .sweep = 80},
        {.torso = -10, .frontArm = {40, 150}, .backArm = {-22, 20}, .frontLeg = {95, 90}, .backLeg = {-5, 0},
         .trail = T::FrontFoot, .sweep = 70},
    }},
    // 1: open hand: high chop, backhand, low sweep, rising knee, roundhouse.
    {{
        {.torso = 18, .frontArm = {112, 70}, .backArm = {-15, 30}, .frontLeg = {30, 10}, .backLeg = {-28, -14},
         .trail = T::FrontHand, .sweep = -90},
        {.torso = 10, .frontArm = {20, 140}, .backArm = {100, 96}, .frontLeg = {26, 10}, .backLeg = {-26, -10},
         .trail = T::BackHand, .sweep = 60},
        {.torso = 26, .frontArm = {60, 120}, .backArm = {-40, -10}, .frontLeg = {30, 10},
         .backLeg = {70, 82}, .trail = T::BackFoot, .sweep = 60},
        {.lift = 6, .torso = -6, .frontArm = {60, 140}, .backArm = {40, 140}, .frontLeg = {100, 10},
         .backLeg = {-5, 0}, .trail = T::FrontFoot, .sweep = 50},
        {.torso = -26, .frontArm = {-30, 10}, .backArm = {60, 150}, .frontLeg = {115, 110}, .backLeg = {-10, -5},
         .trail = T::FrontFoot, .sweep = 90},
    }},
    // 2: elbows and kicks: side kick, spinning backfist, elbow, low kick, flying knee.
    {{
        {.torso = -35, .frontArm = {-10, 60}, .backArm = {30, 150}, .frontLeg = {72, 72}, .backLeg = {-15, -10},
         .trail = T::FrontFoot, .sweep = 40},
        {.torso = 0, .frontArm = {100, 100}, .backArm = {-30, -20}, .frontLeg = {10, 0}, .backLeg = {-35, -20},
         .trail = T::FrontHand, .sweep = 150},
        {.torso = 22, .frontArm = {100, 200}, .backArm = {20, 150}, .frontLeg = {30, 12}, .backLeg = {-30, -14},
         .trail = T::FrontHand, .sweep = 50},
        {.torso = 8, .frontArm = {40, 150}, .backArm = {15, 160}, .frontLeg = {55, 40}, .backLeg = {-15, -5},
         .trail = T::FrontFoot, .sweep = 40},
        {.lift = 35, .torso = 5, .frontArm = {70, 100}, .backArm = {90, 80}, .frontLeg = {110, 20},
         .backLeg = {-40, -100}, .trail = T::FrontFoot, .sweep = 60},
    }},
    // 3: katana: overhead, rising, level, thrust, reverse cut.
    {{
        {.torso = 15, .frontArm = {95, 95}, .backArm = {85, 92}, .frontLeg = {32, 12}, .backLeg = {-30, -14},
         .weapon = 100, .trail = T::Weapon, .sweep = -110},
        {.torso = 10, .frontArm = {110, 125}, .backArm = {100, 120}, .frontLeg = {28, 10}, .backLeg = {-26, -12},
         .weapon = 160, .trail = T::Weapon, .sweep = 120},
        {.hipX = 8, .torso = 5, .frontArm = {90, 88}, .backArm = {60, 80}, .frontLeg = {36, 14},
         .backLeg = {-34, -16}, .weapon = 84, .trail = T::Weapon, .sweep = 80},
        {.hipX = 10, .torso = 25, .frontArm = {90, 90}, .backArm = {84, 90}, .frontLeg = {42, 20},
         .backLeg = {-40, -26}, .weapon = 90, .trail = T::Weapon, .sweep = 15},
        {.torso = -10, .frontArm = {60, 30}, .backArm = {70, 60}, .frontLeg = {20, 5}, .backLeg = {-30, -15},
         .weapon = 40, .trail = T::Weapon, .sweep = -120},
    }},
    // 4: disc throws: forehand, backhand, overhead, low, spinning.
    {{
        {.torso = 15, .frontArm = {95, 95}, .backArm = {-20, 10}, .weaponShown = false, .trail = T::FrontHand,
         .sweep = 90},
        {.torso = 5, .frontArm = {80, 110}, .backArm = {30, 150}, .weaponShown = false, .trail = T::FrontHand,
         .sweep = 130},
        {.torso = 20, .frontArm = {120, 110}, .backArm = {10, 40}, .weaponShown = false, .trail = T::FrontHand,
         .sweep = -100},
        {.torso = 35, .frontArm = {60, 75}, .backArm = {-40, -20}, .frontLeg = {45, 25},
         .backLeg = {-30, -40}, .weaponShown = false, .trail = T::FrontHand, .sweep = 100},
        {.torso = -5, .frontArm = {90, 90}, .backArm = {-90, -90}, .frontLeg = {30, 10}, .backLeg = {-30, -10},
         .weaponShown = false, .trail = T::FrontHand, .sweep = 200},
    }},
    // 5: scythe: wide sweep, overhead chop, reverse sweep, low reap, spin.
    {{
        {.torso = 10, .frontArm = {80, 85}, .backArm = {60, 70}, .weapon = 70, .trail = T::Weapon, .sweep = 140},
        {.torso = 25, .frontArm = {100, 110}, .backArm = {90, 100}, .weapon = 80, .trail = T::Weapon,
         .sweep = -130},
        {.torso = -5, .frontArm = {40, 60}, .backArm = {20, 50}, .weapon = 200, .trail = T::Weapon,
         .sweep = -140},
        {.torso = 30, .frontArm = {50, 60}, .backArm = {40, 50}, .frontLeg = {50, 25},
         .backLeg = {-40, -45}, .weapon = 80, .trail = T::Weapon, .sweep = 90},
        {.torso = 0, .frontArm = {100, 100}, .backArm = {100, 100}, .frontLeg = {30, 10}, .backLeg = {-30, -10},
         .weapon = 95, .trail = T::Weapon, .sweep = 240},
    }},
}};

// Values 16 … 24: the power moves.
const std::array<P, 9> powerPoses{{
    // 16 spinning heel kick
    {.torso = -30, .frontArm = {-40, -20}, .backArm = {60, 150}, .frontLeg = {10, 0}, .backLeg = {120, 125},
     .trail = T::BackFoot, .sweep = 200, .effect = PoseEffect::Dash},
    // 17 flying knee
    {.lift = 45, .torso = 10, .frontArm = {150, 170}, .backArm = {130, 100}, .frontLeg = {120, 30},
     .backLeg = {-30, -110}, .trail = T::FrontFoot, .sweep = 90, .effect = PoseEffect::Dash},
    // 18 double palm strike
    {.hipX = 12, .torso = 20, .frontArm = {90, 90}, .backArm = {80, 85}, .frontLeg = {45, 20},
     .backLeg = {-40, -25}, .trail = T::FrontHand, .sweep = 40, .effect = PoseEffect::Dash},
    // 19 rising uppercut
    {.lift = 25, .torso = -5, .head = -12, .frontArm = {170, 175}, .backArm = {20, 40}, .frontLeg = {60, 10},
     .backLeg = {-10, -20}, .trail = T::FrontHand, .sweep = 130, .effect = PoseEffect::Dash},
    // 20 lunging punch
    {.hipX = 20, .torso = 30, .frontArm = {92, 90}, .backArm = {-30, -40}, .frontLeg = {55, 35},
     .backLeg = {-50, -45}, .trail = T::FrontHand, .sweep = 60, .effect = PoseEffect::Dash},
    // 21 high side kick
    {.torso = -45, .frontArm = {-60, -30}, .backArm = {20, 120}, .frontLeg = {105, 105}, .backLeg = {-15, -10},
     .trail = T::FrontFoot, .sweep = 80, .effect = PoseEffect::Dash},
    // 22 leaping katana cut
    {.lift = 30, .torso = 20, .frontArm = {100, 100}, .backArm = {95, 95}, .frontLeg = {80, 20},
     .backLeg = {-30, -60}, .weapon = 80, .trail = T::Weapon, .sweep = -160, .effect = PoseEffect::Dash},
    // 23 dashing katana cut
    {.hipX = 30, .torso = 35, .frontArm = {100, 100}, .backArm = {-50, -60}, .frontLeg = {60, 40},
     .backLeg = {-60, -60}, .weapon = 110, .trail = T::Weapon, .sweep = 60, .effect = PoseEffect::Dash},
    // 24 whirling scythe
    {.lift = 10, .torso = 5, .frontArm = {95, 95}, .backArm = {-85, -85}, .frontLeg = {30, 10},
     .backLeg = {-30, -10}, .weapon = 90, .trail = T::Weapon, .sweep = 330, .effect = PoseEffect::Dash},
}};

// −20, −21, −22: the reach moves (down action).
const std::array<P, 3> reachPoses{{
    {.torso = 0, .frontArm = {95, 95}, .backArm = {-95, -95}, .frontLeg = {40, 10},
     .backLeg = {-40, -10}, .effect = PoseEffect::Reach},
    {.torso = 40, .frontArm = {50, 40}, .backArm = {10, -20}, .frontLeg = {70, 10},
     .backLeg = {-30, -50}, .effect = PoseEffect::Reach},
    {.torso = -5, .frontArm = {100, 95}, .backArm = {-30, 40}, .frontLeg = {15, 5}, .backLeg = {-15, -5},
     .effect = PoseEffect::Reach},
}};

// −40, −41, −42: the charge moves (up action).
const std::array<P, 3> chargePoses{{
    {.torso = -5, .head = -10, .frontArm = {-20, 40}, .backArm = {-30, 30}, .frontLeg = {30, 10},
     .backLeg = {-30, -10}, .effect = PoseEffect::Charge},
    {.torso = 8, .frontArm = {60, 150}, .backArm = {72, 162}, .frontLeg = {34, 12},
     .backLeg = {-34, -12}, .effect = PoseEffect::Charge},
    {.torso = -8, .head = -14, .frontArm = {165, 175}, .backArm = {195, 185}, .frontLeg = {16, 4},
     .backLeg = {-16, -4}, .effect = PoseEffect::Charge},
}};

// Serves as the hurt move's key pose and as the start of the death fall, so a change here alters
// both.
const P hurtPose{.hipX = -10, .torso = -25, .head = -20, .frontArm = {-40, -80}, .backArm = {-60, -100},
                 .frontLeg = {25, 35}, .backLeg = {-10, 5}};
const P deathPose{.lift = 8, .torso = -90, .head = -10, .frontArm = {-120, -100}, .backArm = {-70, -90},
                  .frontLeg = {85, 95}, .backLeg = {95, 80}};
const P victoryPose{.torso = -3, .head = -10, .frontArm = {175, 180}, .backArm = {-20, 30}, .frontLeg = {12, 4},
                    .backLeg = {-12, -4}, .weapon = 175};

// By WeaponKind.
const std::array<P, 4> idlePoses{{
    {},
    {.torso = 4, .frontArm = {40, 110}, .backArm = {30, 100}, .frontLeg = {20, 5}, .backLeg = {-20, -10},
     .weapon = 150},
    {.torso = 8, .frontArm = {50, 120}, .backArm = {-20, 30}, .frontLeg = {25, 10}, .backLeg = {-25, -10},
     .weaponInBackHand = true},
    {.torso = 2, .frontArm = {30, 80}, .backArm = {-10, 60}, .frontLeg = {15, 5}, .backLeg = {-18, -8},
     .weapon = 165},
}};

// By WeaponKind: the weapon held up to be seen.
const std::array<P, 4> pickupPoses{{
    {},
    {.torso = -4, .head = -8, .frontArm = {160, 170}, .backArm = {150, 160}, .frontLeg = {18, 5},
     .backLeg = {-18, -5}, .weapon = 90, .effect = PoseEffect::Glint},
    {.torso = -5, .frontArm = {120, 150}, .backArm = {-10, 10}, .frontLeg = {20, 6}, .backLeg = {-20, -6},
     .effect = PoseEffect::Glint},
    {.torso = 0, .frontArm = {60, 120}, .backArm = {-40, 20}, .frontLeg = {14, 4}, .backLeg = {-22, -8},
     .weapon = 180, .effect = PoseEffect::Glint},
}};

// The idle and pick-up tables are ordered by the enum's values; a new or moved kind needs the
// matching row.
std::size_t weaponIndex(WeaponKind kind) { return static_cast<std::size_t>(kind); }

// Does not clamp k, and blends angles as plain numbers with no shortest way round. A limb going
// from -20 to 195 passes through 90, while one going to -165, the same direction, would pass
// through -90.
float lerp(float a, float b, float k) { return a + (b - a) * k; }
Limb lerp(Limb a, Limb b, float k) { return {lerp(a.upper, b.upper, k), lerp(a.lower, b.lower, k)}; }

// Smoothstep: the motion starts and ends at zero speed, and 0.25 maps to about 0.16. The clamp
// lets poseAt pass times before a phase begins or long after it ends.
float smooth(float k) {
  k = std::clamp(k, 0.0f, 1.0f);
  return k * k * (3 - 2 * k);
}

// These moves get a wind-up and a recovery in poseAt. The range test treats the power values as
// contiguous, in step with powerPoses.
bool isStrike(int value) {
  return combat::move::isCombo(value) ||
         (value >= combat::move::handPowerFirst && value <= combat::move::scythePower);
}

}  // namespace

// The remainder keeps the index inside the table whatever the kind; a kind of 4 would use row 0.
FighterPose idlePose(WeaponKind weapon) { return idlePoses[weaponIndex(weapon) % idlePoses.size()]; }

// The order of the tests matters: a pick-up wins over the move value, and a value that matches no
// group falls through to the carried weapon's idle stance.
FighterPose keyPose(const FighterMove& move) {
  namespace m = combat::move;
  if (move.pickup != WeaponKind::None) return pickupPoses[weaponIndex(move.pickup) % pickupPoses.size()];
  const int v = move.value;
  if (m::isCombo(v)) {
    // comboStep counts from 1 and the table from 0. Out-of-range steps use the nearest end: 0
    // gives the first pose, 9 the fifth.
    const int step = std::clamp(move.comboStep, 1, 5) - 1;
    return comboPoses[static_cast<std::size_t>(v)][static_cast<std::size_t>(step)];
  }
  // The first power value becomes row 0: 16 gives 0, and 22 gives 6, the leaping katana cut.
  if (v >= m::handPowerFirst && v <= m::scythePower)
    return powerPoses[static_cast<std::size_t>(v - m::handPowerFirst)];
  // Reach values run downwards, so subtracting from reachLast gives a rising index: -20 gives 0
  // and -22 gives 2. Charge values work the same way.
  if (m::isReach(v)) return reachPoses[static_cast<std::size_t>(m::reachLast - v)];
  if (m::isCharge(v)) return chargePoses[static_cast<std::size_t>(m::chargeLast - v)];
  if (v == m::hurt) return hurtPose;
  if (v == m::death) return deathPose;
  if (v == m::victory) return victoryPose;
  return idlePose(move.weapon);
}

// Blends the angles and offsets but copies everything else from b, even at k = 0. Trail, sweep,
// effect and the weapon flags therefore switch at once when the target pose changes, and a new
// numeric field in FighterPose needs its own line here to move smoothly.
FighterPose blend(const FighterPose& a, const FighterPose& b, float k) {
  FighterPose out = b;
  out.lift = lerp(a.lift, b.lift, k);
  out.hipX = lerp(a.hipX, b.hipX, k);
  out.torso = lerp(a.torso, b.torso, k);
  out.head = lerp(a.head, b.head, k);
  out.frontArm = lerp(a.frontArm, b.frontArm, k);
  out.backArm = lerp(a.backArm, b.backArm, k);
  out.frontLeg = lerp(a.frontLeg, b.frontLeg, k);
  out.backLeg = lerp(a.backLeg, b.backLeg, k);
  out.weapon = lerp(a.weapon, b.weapon, k);
  return out;
}

// Builds a strike's starting pose by undoing part of its arc on the limb that draws the trail; the
// other limbs keep their key angles. A negative sweep passes negative degrees and so turns the
// limb the other way: for the overhead katana cut, 85% of -110 is -93.5, which takes the weapon
// angle from 100 to 193.5 before it comes down.
FighterPose turnedBack(const FighterPose& pose, float degrees) {
  FighterPose out = pose;
  // Turning both segments by the same amount keeps the bend of the elbow or knee.
  auto turn = [degrees](Limb& limb) {
    limb.upper -= degrees;
    limb.lower -= degrees;
  };
  switch (pose.trail) {
    case Trail::FrontHand:
      turn(out.frontArm);
      // The weapon's angle is stored apart from the arm's, so a weapon in the striking hand must
      // be turned along with it.
      if (!pose.weaponInBackHand) out.weapon -= degrees;
      break;
    case Trail::BackHand:
      turn(out.backArm);
      if (pose.weaponInBackHand) out.weapon -= degrees;
      break;
    case Trail::FrontFoot:
      turn(out.frontLeg);
      break;
    case Trail::BackFoot:
      turn(out.backLeg);
      break;
    case Trail::Weapon:
      // Only the holding arm follows the weapon; the other arm stays at its key angle.
      turn(pose.weaponInBackHand ? out.backArm : out.frontArm);
      out.weapon -= degrees;
      break;
    case Trail::None:
      break;
  }
  return out;
}

// seconds counts from the start of the move and needs no upper limit, since the blends stop at
// their end values. Pick-ups skip the strike, death and idle branches and take the last one.
FighterPose poseAt(const FighterMove& move, float seconds) {
  namespace m = combat::move;
  const FighterPose key = keyPose(move);
  const FighterPose stance = idlePose(move.weapon);
  // A pick-up may be shown while the value still names a strike; key is then the pick-up pose,
  // which must not be wound up.
  if (move.pickup == WeaponKind::None && isStrike(move.value)) {
    // The blow lasts strikeSeconds. After it the angles stay at the key up to 0.25 s, then move
    // towards the stance, by 0.15 of the way at 0.4 s and by 0.3 from 0.55 s on. That blend has
    // the stance as its target, so the trail and weapon flags are the stance's as soon as the blow
    // ends.
    if (seconds < strikeSeconds) {
      // From the wind-up, the arc turned back, into the blow.
      FighterPose windUp = turnedBack(key, key.sweep * 0.85f);
      // Lets the body move into the blow along with the limb: for the jab the torso goes from 6 to
      // 12 degrees while the front upper arm goes from 62.5 to 88.
      windUp.torso -= 6;
      return blend(windUp, key, smooth(seconds / strikeSeconds));
    }
    // Held, then easing partway back towards the stance until the next blow or the idle.
    return blend(key, stance, 0.3f * smooth((seconds - 0.25f) / 0.3f));
  }
  // Falls for half a second from hurtPose and then stays down; at 0.25 s the torso is halfway, at
  // -57.5 degrees.
  if (move.value == m::death && move.pickup == WeaponKind::None)
    return blend(hurtPose, deathPose, smooth(seconds / 0.5f));
  if (move.value == m::idle && move.pickup == WeaponKind::None) return stance;
  const float inSeconds = move.value == m::hurt ? 0.05f : 0.1f;
  // Flags and effect come from key at once, while the angles take inSeconds to arrive; afterwards
  // the key pose is held until the move changes.
  return blend(stance, key, smooth(seconds / inSeconds));
}

}  // namespace dojo::frontend
