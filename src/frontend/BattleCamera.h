// The battle's camera: it eases after the fighter's x, so that the strikes that slide the
// fighter along the stage never carry it out of the picture, and it never lets the fighter
// leave the middle band of the picture. The fight does not know it: it reads the fighter's x
// each frame, after the fighter has moved, and the battle view draws the world through it
// (a replay's view can do the same). Main thread.
#pragma once

#include "frontend/BattleViewLayout.h"
#include "platform/drawing/Camera.h"
#include "platform/objects/Component.h"

namespace dojo::frontend {

// The layout's view before anything follows: zoomed, the floor (world y 0) on floorScreenY,
// x = 0 at the centre of the picture.
platform::Camera stageCamera(const BattleViewLayout& layout);

class BattleCamera : public platform::Component {
 public:
  explicit BattleCamera(const BattleViewLayout& layout);

  const platform::Camera& view() const { return camera_; }
  // The world x at the centre of the picture.
  float x() const { return camera_.position.x; }

  // One step after a fighter now at fighterX, dt seconds after the last: a critically damped
  // spring towards it (no jump, no overshoot), then held so the fighter stays inside the band.
  // The first step, and a jump of more than the picture's width (a restart), cut to it.
  void follow(float fighterX, float dt);

 protected:
  // Late: the fighter has slid this frame.
  void lateUpdate() override;

 private:
  platform::Camera camera_;
  float rate_;      // the spring's angular rate, 1 / s
  float halfBand_;  // world units the fighter may be off the centre
  float cutWidth_;  // world units of the picture's width
  float velocity_ = 0;
  bool placed_ = false;
};

}  // namespace dojo::frontend
