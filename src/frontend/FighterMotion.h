// Follows the player fighter from frame to frame to tell the figure what it shows: the move
// value, which step of a combo (a repeat of a combo value is the next step), a weapon pick-up,
// and how long ago the move began. The fighter's strike sound player counts every move that
// sounds, so a strike is seen even when the move value stays the same. Main thread.
#pragma once

#include <string>

#include "frontend/FighterPose.h"

namespace dojo::combat {
class PlayerFighter;
}

namespace dojo::frontend {

class FighterMotion {
 public:
  // How long a pick-up is shown when no other move follows.
  static constexpr float pickupSeconds = 0.6f;

  // Once per frame, with the frame's game time.
  void observe(const combat::PlayerFighter& fighter, float dt);

  const FighterMove& move() const { return move_; }
  float seconds() const { return seconds_; }  // since the move began
  float clock() const { return clock_; }      // since the first frame

 private:
  FighterMove move_;
  float seconds_ = 0;
  float clock_ = 0;
  int soundMove_ = -1;
  int soundRepeat_ = 0;
  combat::WeaponKind carried_ = combat::WeaponKind::None;
  std::string animatorState_;
};

}  // namespace dojo::frontend
