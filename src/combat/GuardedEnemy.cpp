#include "combat/GuardedEnemy.h"

#include "platform/objects/Object.h"

namespace dojo::combat {

bool GuardedEnemy::takeHit(HitKind aType, int dmg) {
  if (!letsThrough(aType)) return false;
  startRecoil();
  // A disc counts its damage like any other hit: the guard stands against instant kills.
  health -= dmg;
  if (health > 0) {
    knockbackPending = true;
    refreshHealthBar();
    return false;
  }
  if (guardVisual != nullptr) guardVisual->setActive(false);
  return finishKill();
}

}  // namespace dojo::combat
