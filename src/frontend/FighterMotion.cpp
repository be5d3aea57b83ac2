/*
 * Compares the fighter with what was seen last frame and derives the move to show and its age.
 * observe must run once per frame, because changes are found only against the values stored by the
 * previous call. A new value, a counted sound or a pick-up restarts the move's time.
 */
#include "frontend/FighterMotion.h"

#include "combat/PlayerFighter.h"

namespace dojo::frontend {

namespace {

using combat::WeaponKind;

// The weapon whose pick-up state the animator plays, None for any other state.
WeaponKind pickupOfState(const std::string& state) {
  // obtainStates has no entry for None, so index i stands for weapon kind i + 1.
  for (std::size_t i = 0; i < combat::obtainStates.size(); ++i) {
    if (state == combat::obtainStates[i]) return static_cast<WeaponKind>(i + 1);
  }
  return WeaponKind::None;
}

}  // namespace

void FighterMotion::observe(const combat::PlayerFighter& fighter, float dt) {
  clock_ += dt;
  seconds_ += dt;
  const int value = fighter.currentAnimation;
  const combat::StrikeSounds& sounds = fighter.strikeSounds;
  const bool sounded = sounds.lastMove != soundMove_ || sounds.repeatCount != soundRepeat_;
  soundMove_ = sounds.lastMove;
  soundRepeat_ = sounds.repeatCount;
  const bool changed = value != move_.value;

  WeaponKind pickup = WeaponKind::None;
  if (fighter.carried != carried_ && fighter.carried != WeaponKind::None) pickup = fighter.carried;
  carried_ = fighter.carried;
  if (fighter.animator) {
    const std::string& state = fighter.animator->currentState();
    if (state != animatorState_ && pickup == WeaponKind::None) pickup = pickupOfState(state);
    animatorState_ = state;
  }

  FighterMove next = move_;
  next.value = value;
  next.weapon = fighter.carried;
  if (!combat::move::isCombo(value) || changed) {
    next.comboStep = 1;
  } else if (sounded) {
    // Steps wrap after the fifth: 4 gives 5, and 5 gives 1.
    next.comboStep = move_.comboStep % 5 + 1;
  }
  bool restart = changed || sounded;
  if (pickup != WeaponKind::None) {
    next.pickup = pickup;
    restart = true;
  } else if (restart || (move_.pickup != WeaponKind::None && seconds_ > pickupSeconds)) {
    // Expiry leaves seconds_ running, so the move underneath does not start again from its
    // wind-up.
    next.pickup = WeaponKind::None;
  }
  if (restart) seconds_ = 0;
  move_ = next;
}

}  // namespace dojo::frontend
