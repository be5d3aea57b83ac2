// Loads the chosen arena into the battle scene: a copy of it under "StageEffects" at the arena's
// place, its Scenery made the fighter's stage effects (the fighter's restart resets it) and the
// battle view's backdrop. At once when assembled, or on start with loadOnStart. Main thread.
#pragma once

#include <cstdint>
#include <optional>

#include "app/ArenaList.h"
#include "platform/objects/Component.h"

namespace dojo::combat {
class PlayerFighter;
class Scenery;
}  // namespace dojo::combat
namespace dojo::frontend {
class BattleView;
}

namespace dojo::app {

class ArenaLoader : public platform::Component {
 public:
  combat::PlayerFighter* fighter = nullptr;
  frontend::BattleView* view = nullptr;
  bool loadOnStart = false;
  // With a delayed load: the arena's camera effect shows over the rig's cameras (loaded at once,
  // it always does).
  bool attachCameraEffects = false;
  std::optional<ChosenArena> arenaTemplate;
  std::uint64_t seed = 1;  // of the scenery's own generator

  // Null without an arena to load, or when one was loaded already.
  combat::Scenery* load();

 protected:
  void start() override;

 private:
  bool loaded_ = false;
};

}  // namespace dojo::app
