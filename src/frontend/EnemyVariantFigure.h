// What sets the enemy variants apart on the stage: the bonus crate drawn as a crate with its
// bonus icon, the side switcher's fade and two-way mark, the hit-and-run thrower's knives and
// its dash away, the guards of charge-proof and charge-only enemies and the miniboss's guard.
// Pure drawing from the enemy's state; EnemyFigure calls it. Main thread.
#pragma once

#include "platform/drawing/Vec2.h"

namespace dojo::platform {
class Camera;
struct DrawList;
}  // namespace dojo::platform

namespace dojo::combat {
class BonusCrate;
class Enemy;
class GuardedEnemy;
class HitAndRunEnemy;
class PatternMiniboss;
class SideSwitcher;
}  // namespace dojo::combat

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

// Which variant the enemy is (at most one is set), found once per drawing: every type test
// walks the enemy's class hierarchy, and a figure asks several times a frame.
struct EnemyVariant {
  explicit EnemyVariant(const combat::Enemy& enemy);
  const combat::BonusCrate* crate = nullptr;
  const combat::SideSwitcher* switcher = nullptr;
  const combat::PatternMiniboss* boss = nullptr;
  const combat::HitAndRunEnemy* thrower = nullptr;
  const combat::GuardedEnemy* guarded = nullptr;
};

// True when the enemy is a bonus crate, which it then draws in place of a figure.
bool drawBonusCrate(platform::DrawList& list, const platform::Camera& camera, const BattleViewLayout& layout,
                    const combat::Enemy& enemy, const EnemyVariant& variant);

// How opaque a variant is drawn this frame (the side switcher fading, the thrower leaving).
float variantAlpha(const combat::Enemy& enemy, const EnemyVariant& variant);
// Whether the variant's pose is a dash away (the thrower after its one strike).
bool variantDashing(const EnemyVariant& variant);

// The variant's marks over the figure: emblems, held knives, guards.
void drawVariantMarks(platform::DrawList& list, const platform::Camera& camera,
                      const BattleViewLayout& layout, const EnemyLook& look, const combat::Enemy& enemy,
                      const EnemyVariant& variant, const EnemyFrame& frame);

}  // namespace dojo::frontend
