/*
 * Readies the enemy for each life and lets it strike once. attack hurts the fighter, has the
 * director remove this enemy by runId, then starts leave, which deactivates the object after a
 * delay.
 */
#include "combat/HitAndRunEnemy.h"

#include "combat/FighterTarget.h"
#include "combat/SpawnDirector.h"
#include "platform/helpers/Guid.h"
#include "platform/objects/Object.h"

namespace dojo::combat {

namespace {

constexpr int strikeDamage = 2;
constexpr float leaveSeconds = 1.5f;

}  // namespace

void HitAndRunEnemy::onSpawn() {
  if (throwVisual != nullptr) throwVisual->setActive(false);
  if (body != nullptr) body->setActive(true);
  runId = platform::newGuid();
  struck = false;
}

void HitAndRunEnemy::attack() {
  if (struck) return;
  struck = busy = true;
  if (FighterTarget* fighter = FighterTarget::instance()) fighter->takeHit(isLeft, strikeDamage);
  auto* spawner = SpawnDirector::instance();
  if (spawner != nullptr) spawner->pushBackFront(!isLeft);
  kindIcon.shown = false;
  if (animator) animator->play("attack");
  if (spawner != nullptr) spawner->removeThrowerById(runId);
  startSequence(leave());
}

platform::Sequence HitAndRunEnemy::leave() {
  // The object stays active during this wait, so the "attack" animation has time to show.
  co_await platform::seconds(leaveSeconds);
  object().setActive(false);
}

}  // namespace dojo::combat
