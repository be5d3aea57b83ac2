// Draws one enemy: its kind's silhouette in the pose its animation shows (walk, prepare,
// attack, dash, hurt, the deaths), its armour or strength marker, its bonus icon and its
// health bar; the variants' own looks come from EnemyVariantFigure. Pure drawing from the
// enemy's state; main thread.
#pragma once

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

void drawEnemyFigure(platform::DrawList& list, const platform::Camera& camera, const BattleViewLayout& layout,
                     const EnemyLook& look, const combat::Enemy& enemy);

}  // namespace dojo::frontend
