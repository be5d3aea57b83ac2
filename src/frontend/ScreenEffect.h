// The camera effect an arena lays over the picture: rain, embers, mist, a storm's lightning or a
// vignette, run on the song's clock in a fight (or on the frames' unscaled time from its first
// frame) and drawn over a finished picture of the given size. It draws itself (the Sandbox), or
// the view that owns the picture draws it under its interface (the battle, the arena preview).
// Main thread.
#pragma once

#include <cstdint>

#include "combat/CameraEffect.h"
#include "frontend/ArenaWeather.h"
#include "frontend/DrawableComponent.h"
#include "frontend/StageClock.h"
#include "platform/drawing/ScreenEffects.h"

namespace dojo::frontend {

class ScreenEffect : public DrawableComponent {
 public:
  ScreenEffect(combat::CameraEffect effect, float width, float height, std::uint64_t seed = 1);

  combat::CameraEffect effect;
  bool flashes = true;  // lightning may strike (the player's choice)
  bool onSongClock = false;
  bool drawsItself = true;  // false: drawn by the view that owns the picture, through drawOver

  const platform::ScreenEffects& effects() const { return effects_; }
  // The seconds its clock has run.
  float seconds() const { return effects_.time; }
  void drawOver(platform::DrawList& list) const;
  void draw(platform::DrawList& list) const override;

 protected:
  void update() override;

 private:
  float width_;
  float height_;
  ArenaWeather weather_;
  platform::ScreenEffects effects_;
  StageClock songClock_;
  double ownClock_ = 0;
};

}  // namespace dojo::frontend
