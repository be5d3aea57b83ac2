// What sets the enemy variants apart on the stage: the bonus crate drawn as a crate with its
// bonus icon, the side switcher's fade and two-way mark, the hit-and-run thrower's knives and
// its dash away, the guards of charge-proof and charge-only enemies and the miniboss's guard.
// Pure drawing from the enemy's state; EnemyFigure calls it. Main thread.
#pragma once

#include "platform/Vec2.h"

namespace dojo::platform {
class Camera;
struct DrawList;
}  // namespace dojo::platform

namespace dojo::combat {
class Enemy;
}

namespace dojo::frontend {

struct BattleViewLayout;
struct EnemyLook;

// Where the figure's parts were put this frame, in world units; `face` is +1 when the enemy
// looks right (towards the fighter from the left) and local x counts towards the fighter.
struct EnemyFrame {
  float x = 0;
  float face = 1;
  float width = 0;
  float height = 0;
  float lean = 0;
  float torsoY = 0;
  float torsoWidth = 0;
  float torsoHeight = 0;
  platform::Vec2 head;  // local centre
  float headHeight = 0;
  platform::Vec2 hand;  // local, the striking arm's end
  float alpha = 1;
};

// True when the enemy is a bonus crate, which it then draws in place of a figure.
bool drawBonusCrate(platform::DrawList& list, const platform::Camera& camera, const BattleViewLayout& layout,
                    const combat::Enemy& enemy);

// How opaque a variant is drawn this frame (the side switcher fading, the thrower leaving).
float variantAlpha(const combat::Enemy& enemy);
// Whether the variant's pose is a dash away (the thrower after its one strike).
bool variantDashing(const combat::Enemy& enemy);

// The variant's marks over the figure: emblems, held knives, guards.
void drawVariantMarks(platform::DrawList& list, const platform::Camera& camera, const BattleViewLayout& layout,
                      const EnemyLook& look, const combat::Enemy& enemy, const EnemyFrame& frame);

}  // namespace dojo::frontend
