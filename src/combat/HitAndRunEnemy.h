// An enemy that strikes the fighter once for 2 damage and leaves the fight at once: it is off
// the spawn director's lists from its strike on. Main thread.
#pragma once

#include <string>
#include <string_view>

#include "combat/Enemy.h"

namespace dojo::combat {

class HitAndRunEnemy : public Enemy {
 public:
  using Enemy::Enemy;

  // Configuration (the scene's).
  platform::Object* throwVisual = nullptr;  // hidden at spawn; may be absent

  // State.
  std::string runId;    // a fresh GUID text per life
  bool struck = false;  // its one strike is spent: a lunge's recovery must not free a second

  void onSpawn() override;
  void attack() override;

  bool isThrowerWithId(std::string_view id) const override { return !runId.empty() && id == runId; }

 protected:
  std::string_view kindIconName() const override { return "HitAndRunEnemy"; }

 private:
  platform::Sequence leave();
};

}  // namespace dojo::combat
