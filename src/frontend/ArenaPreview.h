// An arena shown behind a menu: its scenery through a still camera over the stage's depth,
// the props' beat oscillators following the screen's own beat clock (no fight runs here).
#pragma once

#include "frontend/ArenaWeather.h"
#include "frontend/DrawableComponent.h"
#include "frontend/StageDepth.h"
#include "platform/drawing/Camera.h"
#include "platform/drawing/ScreenEffects.h"

namespace dojo::combat {
class Scenery;
}

namespace dojo::frontend {

class ArenaPreview : public DrawableComponent {
 public:
  ArenaPreview(platform::Camera camera, StageDepth depth, float bpm);

  // Shown; null draws nothing.
  combat::Scenery* scenery = nullptr;
  bool flashes = true;

  // The preview clock's pulse: falls from 1 after each beat, rises back before the next.
  float pulse() const;
  void draw(platform::DrawList& list) const override;

 protected:
  void update() override;

 private:
  platform::Camera camera_;
  StageDepth depth_;
  float beatSeconds_;
  double clock_ = 0;
  platform::ScreenEffects effects_;
  ArenaWeather weather_;
};

}  // namespace dojo::frontend
