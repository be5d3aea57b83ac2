// An enemy that, after the hits its plan names, fades out and comes back on the other side of
// the fighter. Main thread.
#pragma once

#include <string_view>
#include <vector>

#include "combat/Enemy.h"

namespace dojo::combat {

// The switcher's designer values, read from the Battle scene's data.
struct SideSwitcherConfig {
  // One entry per non-lethal hit (health − 1 of them): true = change sides after that hit.
  std::vector<bool> switchPlan;
};

class SideSwitcher : public Enemy {
 public:
  SideSwitcher(const EnemyKindConfig& kind, const SideSwitcherConfig& config);

  // Configuration (the scene's).
  SideSwitcherConfig values;

  // State.
  int hitCount = 0;
  bool switchPending = false;  // moved to the other list; the slide starts once no slide runs
  bool switching = false;      // sliding across: immune
  float switchTarget = 0;

  void setup(bool isLeft, float boxForward, float boxBack, EnemyBonus bonusType, int bonusAmount,
             EnemyToughness enType) override;
  bool takeHit(HitKind aType, int dmg) override;
  void update() override;
  void placeAt(float pos) override;
  void onSlideEnd() override;

 protected:
  std::string_view kindIconName() const override { return "SideSwitcher"; }

 private:
  bool planSaysSwitch() const;
  void arrive();
};

}  // namespace dojo::combat
