// Turns an arena's camera effect into the screen effects of each frame: steady rain, embers or
// mist, a vignette, and for a storm rain with lightning at random moments (from a generator of
// its own, so the fight's draws stay untouched). Without flashes (the player's choice) no
// lightning strikes.
#pragma once

#include <cstdint>

#include "combat/CameraEffect.h"
#include "platform/drawing/ScreenEffects.h"
#include "platform/helpers/Random.h"

namespace dojo::frontend {

class ArenaWeather {
 public:
  explicit ArenaWeather(std::uint64_t seed = 1) : random_(seed) {}

  // One frame of dt seconds; sets rain, embers, mist, lightning and vignette.
  void apply(combat::CameraEffect effect, float dt, bool flashes, platform::ScreenEffects& effects);

 private:
  platform::Random random_;
  float untilStrike_ = 2;
  float flash_ = 0;
};

}  // namespace dojo::frontend
