/*
 * Resolves a plain or charged strike against the front of one side's enemy list and reports how
 * far the fighter slides. Warm-up strikes return before the lists are touched. Otherwise the front
 * enemy is tested against the reach and hit, and a killed one is scored and then returned to the
 * pool. With nothing in reach, the front enemy of the other side counter-attacks if it is in reach
 * itself.
 */
#include "combat/StrikeResolution.h"

#include <cmath>

#include "combat/Enemy.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "platform/objects/Object.h"

namespace dojo::combat {
namespace {

using EnemyList = SpawnDirector::EnemyList;

// The scythe kills whatever a plain strike reaches.
constexpr int scytheStrikeDamage = 10;

// Null counts as out of range, so callers can pass the head of an empty list.
StrikeZone zoneOf(const StrikeContext& context, const Enemy* enemy) {
  if (enemy == nullptr || context.range == nullptr) return StrikeZone::OutOfRange;
  return context.range->zoneOf(enemy->offset());
}

const Enemy* headOf(const EnemyList& list) { return list.empty() ? nullptr : list.front(); }

void removeHead(SpawnDirector& spawner, EnemyList& list) {
  Enemy* head = list.front();
  list.erase(list.begin());
  spawner.returnToPool(*head);
}

void dropInactiveHeads(SpawnDirector& spawner, EnemyList& list) {
  while (!list.empty() && !list.front()->object().activeSelf()) removeHead(spawner, list);
}

void score(const StrikeContext& context, int points) {
  if (context.score) context.score(points);
}

// During the warm-up strikes count towards it and hit nothing.
constexpr StrikeResult warmUpStrike{.nothingInReach = false, .slideDistance = 0, .warmUpHit = true};

void counterFromOtherSide(const StrikeContext& context, const EnemyList& other) {
  if (zoneOf(context, headOf(other)) != StrikeZone::OutOfRange) other.front()->counterAttack();
}

}  // namespace

float chargedStrikeFactor(int power) {
  switch (power) {
    case 2:
      return 1.1f;
    case 3:
      return 1.2f;
    case 4:
      return 1.5f;
    case 5:
      return 2.0f;
    case 6:
      return 3.0f;
    default:
      return 1.0f;
  }
}

StrikeResult strike(const StrikeContext& context, SpawnDirector& spawner, bool isLeft) {
  if (context.warmUp) return warmUpStrike;
  EnemyList& own = isLeft ? spawner.leftEnemies : spawner.rightEnemies;
  EnemyList& other = isLeft ? spawner.rightEnemies : spawner.leftEnemies;

  dropInactiveHeads(spawner, own);
  Enemy* target = own.empty() ? nullptr : own.front();
  const bool inReach = zoneOf(context, target) != StrikeZone::OutOfRange;
  const StrikeZone otherZone = zoneOf(context, headOf(other));
  if (!inReach) {
    if (otherZone != StrikeZone::OutOfRange) other.front()->counterAttack();
    return {};
  }
  // Tested before the hit, since a kill moves the second enemy to the front. One more enemy in
  // reach on either side is enough for parrySlow.
  const StrikeZone secondZone = zoneOf(context, own.size() > 1 ? own[1] : nullptr);
  if (otherZone != StrikeZone::OutOfRange || secondZone != StrikeZone::OutOfRange) spawner.parrySlow();

  const bool scythe = context.weapon == WeaponKind::Scythe;
  // Read before the hit: a killed target leaves the list.
  const float distance = std::fabs(target->offset());
  if (target->takeHit(HitKind::Strike, scythe ? scytheStrikeDamage : 1)) {
    score(context, context.multiplierLevel * target->scoreValue);
    removeHead(spawner, own);
  }
  // strikeOffset is added, so it has to be negative to stop short: -0.5 and a distance of 3 give a
  // slide of 2.5.
  return {false, context.strikeOffset + distance};
}

// Power is spent from front to back. With power 5 against healths of 2, 2 and 3, the first two
// cost 2 each when they die; the remaining 1 hits the third, and the strike ends because 1 is not
// more than 3.
StrikeResult chargedStrike(const StrikeContext& context, SpawnDirector& spawner, bool isLeft, int power) {
  if (context.warmUp) return warmUpStrike;
  EnemyList& own = isLeft ? spawner.leftEnemies : spawner.rightEnemies;
  const EnemyList& other = isLeft ? spawner.rightEnemies : spawner.leftEnemies;

  int dmg = power;
  bool first = true;
  float slide = 0;
  while (!own.empty()) {
    Enemy* enemy = own.front();
    if (zoneOf(context, enemy) == StrikeZone::OutOfRange) break;
    if (!enemy->object().activeSelf()) {
      removeHead(spawner, own);
      continue;
    }
    // Measured on the first enemy only; those pierced after it leave the slide unchanged.
    if (first) slide = context.strikeOffset + std::fabs(enemy->offset());
    if (enemy->isChargeProof()) return {false, slide};

    // Read before the hit, which may lower the health. A crate costs nothing, so the strike goes
    // on through a broken one with its power undiminished.
    const int cost = enemy->isBonusCrate() ? 0 : enemy->health;
    const bool killed = enemy->takeHit(HitKind::ChargedStrike, dmg);
    if (killed) {
      // Rounded up: power 4, level 3 and a score value of 5 give 1.5 * 3 * 5 = 22.5, scored as 23.
      score(context, static_cast<int>(
                         std::ceil(chargedStrikeFactor(power) * static_cast<float>(context.multiplierLevel) *
                                   static_cast<float>(enemy->scoreValue))));
      removeHead(spawner, own);
    }
    if (dmg <= cost || own.empty()) return {false, slide};
    // An enemy that shrugs the strike off at no cost would be struck forever.
    if (!killed && cost <= 0) return {false, slide};
    dmg -= cost;
    first = false;
  }
  // Once an enemy has been struck, the other side gets no counter-attack.
  if (!first) return {false, slide};
  counterFromOtherSide(context, other);
  return {};
}

}  // namespace dojo::combat
