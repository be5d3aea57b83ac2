// The player fighter's poses: a key pose for every move value of the move table (each combo
// value in five alternating steps), an idle stance per weapon and the weapon pick-ups, and how
// a move moves from its wind-up through the key pose back towards the stance. Pure data and
// arithmetic; the figure draws the result.
#pragma once

#include "combat/CombatTypes.h"
#include "combat/MoveTable.h"

namespace dojo::frontend {

// Angles in degrees from straight down, positive towards where the fighter faces; both parts
// of a limb are absolute, not relative to the part above.
struct Limb {
  float upper = 0;
  float lower = 0;
};

// Which end leaves the strike's motion arc.
enum class Trail { None, FrontHand, BackHand, FrontFoot, BackFoot, Weapon };
// A glow drawn with the pose.
enum class PoseEffect { None, Charge, Reach, Glint, Dash };

struct FighterPose {
  float lift = 0;   // the hips above where the legs put them (jumps); crouches come from the legs
  float hipX = 0;   // the hips ahead of the feet's centre (lunges)
  float torso = 6;  // lean of the back
  float head = 0;   // tilt of the head on top of the lean
  Limb frontArm{35, 150};
  Limb backArm{10, 160};
  Limb frontLeg{22, 8};
  Limb backLeg{-24, -12};
  float weapon = 150;  // where the held weapon points
  bool weaponInBackHand = false;
  bool weaponShown = true;  // a thrown disc leaves the hand
  Trail trail = Trail::None;
  float sweep = 0;  // degrees the trailing end swept through to get here
  PoseEffect effect = PoseEffect::None;
};

// What the figure shows: a move value with its combo step, or a weapon pick-up.
struct FighterMove {
  int value = combat::move::idle;
  int comboStep = 1;                                    // 1 … 5, combo values only
  combat::WeaponKind weapon = combat::WeaponKind::None;  // carried
  combat::WeaponKind pickup = combat::WeaponKind::None;  // not None: picking that weapon up
  friend bool operator==(const FighterMove&, const FighterMove&) = default;
};

// The stance a carried weapon rests in.
FighterPose idlePose(combat::WeaponKind weapon);
// The pose a move reaches (a value outside the table: the idle stance).
FighterPose keyPose(const FighterMove& move);
// The pose `seconds` after the move began.
FighterPose poseAt(const FighterMove& move, float seconds);

// k = 0 gives a, k = 1 gives b; the flags and the trail are b's.
FighterPose blend(const FighterPose& a, const FighterPose& b, float k);
// The pose with its trailing end turned back by `degrees` along its arc.
FighterPose turnedBack(const FighterPose& pose, float degrees);

// Seconds the wind-up takes and how long the arc stays visible.
inline constexpr float strikeSeconds = 0.07f;
inline constexpr float trailSeconds = 0.24f;

}  // namespace dojo::frontend
