// What the level director asks of the fight's combat side (the fighter, its strike range and
// the ability manager), which lives in a layer the session does not link: the scene assembly
// fills these with calls on the scene's instances. An empty function is a part that is absent
// in this scene, and its call is skipped. Main thread.
#pragma once

#include <functional>

namespace dojo::session {

struct CombatHooks {
  // Per beat tick, in this order after the start pause: the strike range, then the fighter,
  // then the abilities (the spawn director follows).
  std::function<void()> strikeRangeBeat;  // StrikeRange abilityBeat
  std::function<void()> fighterBeat;      // the fighter's onBeat
  std::function<void()> abilitiesBeat;    // the ability manager's per-beat update

  std::function<void(float speed)> setFighterAnimationSpeed;
  // The warm-up locks the fighter's up and down actions.
  std::function<void(bool locked)> setUpDownLocked;
  std::function<void()> playVictory;
  std::function<void()> returnToIdle;
  std::function<void()> reportWeaponKills;
  std::function<int()> fighterScore;
  std::function<int()> damageTaken;

  // The ability manager: prepare the level's abilities at clip load, reset and prepare again
  // on a restart.
  std::function<void()> prepareAbilities;
  std::function<void()> resetAbilities;
};

}  // namespace dojo::session
