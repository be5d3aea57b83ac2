/*
 * An enemy that answers a hit either by crossing to the fighter's other side or by being knocked
 * back, as its switch plan says. takeHit picks the target and marks the switch pending, update
 * starts the slide once no other slide is running, and onSlideEnd completes the change through
 * arrive. switchPending covers the wait and switching the slide itself, during which hits are
 * refused.
 */
#include "combat/SideSwitcher.h"

#include <string>

#include "combat/StrikeRange.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Object.h"

namespace dojo::combat {

namespace {

constexpr float switchSlideSeconds = 0.1f;

}  // namespace

SideSwitcher::SideSwitcher(const EnemyKindConfig& kind, const SideSwitcherConfig& config)
    : Enemy(kind), values(config) {}

void SideSwitcher::setup(bool left, float forward, float back, EnemyBonus bonus, int amount,
                         EnemyToughness enType) {
  Enemy::setup(left, forward, back, bonus, amount, enType);
  sliding = switchPending = switching = false;
  hitCount = 0;
}

bool SideSwitcher::takeHit(HitKind aType, int dmg) {
  if (switching) return false;
  health = aType == HitKind::DiscHit ? 0 : health - dmg;
  sliding = false;
  startRecoil();

  // Measured from here: the fighter's slide to the enemy carries it the rest of the way.
  const StrikeRange* range = StrikeRange::instance();
  if (range != nullptr) {
    // With a reach of 5 and a step of 1, an enemy on the left heads for 4 and one on the right for
    // -4.
    switchTarget = isLeft ? range->rightReach - range->reachStep : -range->leftReach + range->reachStep;
  }

  if (health <= 0) {
    healthBar.shown = false;
    return finishKill();
  }

  refreshHealthBar();
  const bool change = planSaysSwitch();
  busy = switchPending = change;
  if (change) startSideChange();
  knockbackPending = !change;
  ++hitCount;
  return false;
}

// hitCount is raised only after this check, so the first hit reads entry 0. A hit past the end of
// the plan is logged and treated as a knockback.
bool SideSwitcher::planSaysSwitch() const {
  if (hitCount < static_cast<int>(values.switchPlan.size()))
    return values.switchPlan[static_cast<std::size_t>(hitCount)];
  platform::log::error("The side switcher " + object().name() + " has no switch plan entry for hit " +
                       std::to_string(hitCount + 1) + "; it is knocked back");
  return false;
}

void SideSwitcher::update() {
  Enemy::update();
  if (switchPending && !sliding) {
    // Set before the slide starts, because onSlideEnd completes the change only when it finds this
    // flag.
    switching = true;
    startSlide(switchTarget, switchSlideSeconds);
    switchPending = false;
  }
}

void SideSwitcher::onSlideEnd() {
  if (switching) arrive();
}

void SideSwitcher::arrive() {
  finishSideChange();
  refreshHealthBar();
  switchPending = switching = false;
}

void SideSwitcher::placeAt(float pos) {
  // Already moved to the other list: a placed switcher arrives at once so its side matches.
  if (switchPending || switching) arrive();
  Enemy::placeAt(pos);
}

}  // namespace dojo::combat
