// A stand-in for the player's fighter until the real one takes the stage: a training dummy
// that never strikes, takes every hit enemies land, keeps its health and reports it. It makes
// the Battle scene whole (enemies need a target) and nothing more. Main thread.
#pragma once

#include "combat/FighterTarget.h"
#include "platform/Component.h"

namespace dojo::combat {

class TrainingDummyFighter : public platform::Component, public FighterTarget {
 public:
  // Designer values of the scene.
  int maxHealth = 0;
  float travelTime = 0;  // what strikeTravelTime reports: enemies time their reactions by it

  int health = 0;
  int damageTaken = 0;
  int hitsTaken = 0;
  bool lastHitFromLeft = true;
  float secondsSinceHit = -1;  // below 0: never hit; the drawing flinches for a moment

  float currentX() const override;
  float strikeTravelTime() const override { return travelTime; }
  WeaponKind weapon() const override { return WeaponKind::None; }
  bool stunned() const override { return false; }

  // Health floors at 0; a dummy does not die, so the level plays on to the song's end.
  void takeHit(bool fromLeft, int damage) override;
  void addHealth(int amount, bool showEffect) override;
  void addCharges(int, bool) override {}
  void equipWeapon(WeaponKind, int) override {}
  void resetForRestart() override;
  void releaseAnimationTextures() override {}

 protected:
  void awake() override;
  void update() override;
};

}  // namespace dojo::combat
