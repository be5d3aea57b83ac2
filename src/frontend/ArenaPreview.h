// An arena shown behind a menu: its scenery through a still camera over the stage's depth,
// the props' beat oscillators following the screen's own beat clock (no fight runs here), its
// camera effect through the screen effect given.
#pragma once

#include "frontend/DrawableComponent.h"
#include "frontend/StageDepth.h"
#include "platform/drawing/Camera.h"

namespace dojo::combat {
class Scenery;
}

namespace dojo::frontend {

class ScreenEffect;

class ArenaPreview : public DrawableComponent {
 public:
  ArenaPreview(platform::Camera camera, StageDepth depth, float bpm);

  // Shown; null draws nothing.
  combat::Scenery* scenery = nullptr;
  bool flashes = true;
  // Shows the scenery's camera effect, drawn under the darkening; absent: none.
  ScreenEffect* screenEffect = nullptr;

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
};

}  // namespace dojo::frontend
