// A stand-in for the player's fighter that records what enemies and the spawner ask of it.
#pragma once

#include <vector>

#include "combat/FighterTarget.h"

namespace dojo::combat {

// Tests set the plain fields to choose what the getters answer, and read the lists to see what was
// asked. The two sides are not linked: takeHit lowers no health, and equipWeapon leaves carried as
// it was.
class FakeFighter final : public FighterTarget {
 public:
  struct Hit {
    bool fromLeft;
    int damage;
    // Lets tests compare whole lists of hits with expected ones.
    friend bool operator==(const Hit&, const Hit&) = default;
  };
  struct Weapon {
    WeaponKind kind;
    int uses;
    friend bool operator==(const Weapon&, const Weapon&) = default;
  };

  // Becomes the target on construction, so a rig only has to hold one as a member.
  FakeFighter() { becomeTarget(); }

  float x = 0;
  float travelTime = 0.1f;
  WeaponKind carried = WeaponKind::None;
  bool isStunned = false;

  std::vector<Hit> hits;
  std::vector<int> healthAdded;
  std::vector<int> chargesAdded;
  std::vector<Weapon> weaponsEquipped;
  int restarts = 0;

  float currentX() const override { return x; }
  float strikeTravelTime() const override { return travelTime; }
  WeaponKind weapon() const override { return carried; }
  bool stunned() const override { return isStunned; }
  void takeHit(bool fromLeft, int damage) override { hits.push_back({fromLeft, damage}); }
  // The flag is dropped; only the amount is recorded, as in addCharges.
  void addHealth(int amount, bool) override { healthAdded.push_back(amount); }
  void addCharges(int amount, bool) override { chargesAdded.push_back(amount); }
  void equipWeapon(WeaponKind kind, int uses) override { weaponsEquipped.push_back({kind, uses}); }
  void resetForRestart() override { ++restarts; }
  void releaseAnimationTextures() override {}
};

}  // namespace dojo::combat
