// Draws the player fighter: a figure of thick limbs, head, belt and headband in the pose of
// its move (FighterPose), facing the side it struck, with its weapon, the strike's motion arc,
// the damage flash, the shield, the stun marker and the glow of charge, reach and pick-ups.
// Pure drawing from a plain state; main thread.
#pragma once

#include "frontend/FighterPose.h"

namespace dojo::platform {
class Camera;
struct DrawList;
}  // namespace dojo::platform

namespace dojo::combat {
class PlayerFighter;
}

namespace dojo::frontend {

class FighterMotion;
struct FighterLook;

struct FighterFigureState {
  float x = 0;  // world units; the feet stand on the floor (y 0)
  bool facingLeft = true;
  FighterMove move;
  float seconds = 0;  // since the move began
  float clock = 0;    // running time: sway, spins, the stun marker
  float flash = 0;    // 0 … 1, the damage flash
  bool shield = false;
  bool stunned = false;
  float beatPulse = 0;  // 0 … 1, the stance bobs with the beat
};

// The fighter's state as the figure reads it. It faces the way its body is mirrored (the body's
// x scale is positive facing left, as the fighter's faceSide sets it).
FighterFigureState figureStateOf(const combat::PlayerFighter& fighter, const FighterMotion& motion,
                                 float beatPulse);

void drawFighterFigure(platform::DrawList& list, const platform::Camera& camera, const FighterLook& look,
                       const FighterFigureState& state);

// A disc in flight at world x, at the height a throw leaves the hand.
void drawFlyingDisc(platform::DrawList& list, const platform::Camera& camera, const FighterLook& look, float x,
                    float clock);

}  // namespace dojo::frontend
