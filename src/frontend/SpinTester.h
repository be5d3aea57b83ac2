// A spinning top to try the frame's physics by: Up and Down add a torque about its x axis (as
// an acceleration, on physics steps), its spin is held to 100 and it shows how fast it turns.
#pragma once

#include "frontend/DrawableComponent.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/Vec2.h"

namespace dojo::platform {
class Input;
}

namespace dojo::frontend {

struct SpinTesterLook {
  platform::Vec2 centre{1120, 600};
  float radius = 60;
  float torque = 200;  // added per second while a key is held
  platform::Color color;
  platform::Color stripe;
};

class SpinTester : public DrawableComponent {
 public:
  static constexpr float maxAngularSpeed = 100;

  SpinTester(const platform::Input& input, SpinTesterLook look) : input_(input), look_(look) {}

  float angularSpeed() const { return speed_; }  // about x
  float angle() const { return angle_; }
  // What a material would show of its motion: clamp(−speed / 100, −0.25, 0.25).
  float motionAmount() const;

  void draw(platform::DrawList& list) const override;

 protected:
  void fixedUpdate() override;
  void update() override;

 private:
  const platform::Input& input_;
  SpinTesterLook look_;
  float speed_ = 0;
  float angle_ = 0;
};

}  // namespace dojo::frontend
