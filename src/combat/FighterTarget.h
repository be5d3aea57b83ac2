// What enemies and the spawn director ask of the player's fighter. The fighter implements it
// and becomes the scene's target when it wakes; tests put a fake in its place. Main thread.
#pragma once

#include "combat/CombatTypes.h"

namespace dojo::combat {

class FighterTarget {
 public:
  FighterTarget(const FighterTarget&) = delete;
  FighterTarget& operator=(const FighterTarget&) = delete;

  // The fighter enemies walk towards; null when none is on the stage.
  static FighterTarget* instance() { return instance_; }

  virtual float currentX() const = 0;
  // Seconds the fighter takes to slide to a struck enemy: enemies react when it arrives.
  virtual float strikeTravelTime() const = 0;
  virtual WeaponKind weapon() const = 0;
  virtual bool stunned() const = 0;

  virtual void takeHit(bool fromLeft, int damage) = 0;
  virtual void addHealth(int amount, bool showEffect) = 0;
  virtual void addCharges(int amount, bool showEffect) = 0;
  virtual void equipWeapon(WeaponKind weapon, int uses) = 0;

  // The spawn director's restart and exit.
  virtual void resetForRestart() = 0;
  virtual void releaseAnimationTextures() = 0;

 protected:
  FighterTarget() = default;
  virtual ~FighterTarget() {
    if (instance_ == this) instance_ = nullptr;
  }
  void becomeTarget() { instance_ = this; }

 private:
  inline static FighterTarget* instance_ = nullptr;
};

}  // namespace dojo::combat
