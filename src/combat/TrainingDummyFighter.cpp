/*
 * Keeps a health value that hits lower and healing raises, running totals of the hits, and a timer
 * that counts from the latest one.
 */
#include "combat/TrainingDummyFighter.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Time.h"

namespace dojo::combat {

void TrainingDummyFighter::awake() {
  health = maxHealth;
  becomeTarget();
}

float TrainingDummyFighter::currentX() const { return object().transform().localPosition.x; }

void TrainingDummyFighter::takeHit(bool fromLeft, int damage) {
  ++hitsTaken;
  // Counts the whole damage even past zero: at health 3, a hit of 5 adds 5 here.
  damageTaken += damage;
  health = std::max(0, health - damage);
  lastHitFromLeft = fromLeft;
  secondsSinceHit = 0;
}

void TrainingDummyFighter::addHealth(int amount, bool) { health = std::min(maxHealth, health + amount); }

void TrainingDummyFighter::resetForRestart() {
  health = maxHealth;
  damageTaken = hitsTaken = 0;
  secondsSinceHit = -1;
}

void TrainingDummyFighter::update() {
  if (secondsSinceHit >= 0) secondsSinceHit += static_cast<float>(time().deltaTime());
}

}  // namespace dojo::combat
