// Draws shapes given in a figure's own frame (x towards where it faces, y up) either into the
// world through the camera or straight onto the screen (HUD icons). Main thread.
#pragma once

#include "platform/drawing/Camera.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/Vec2.h"

namespace dojo::frontend {

class ShapePen {
 public:
  // World drawing: origin in world units, dir +1 facing right, -1 facing left.
  ShapePen(const platform::Camera& camera, platform::Vec2 origin, float dir, float scale)
      : camera_(&camera), origin_(origin), dir_(dir), scale_(scale) {}
  // Screen drawing: origin in pixels, scale in pixels per unit.
  ShapePen(platform::Vec2 origin, float dir, float scale) : origin_(origin), dir_(dir), scale_(scale) {}

  platform::Vec2 screen(platform::Vec2 local) const {
    if (camera_ != nullptr)
      return camera_->worldToScreen({origin_.x + dir_ * local.x * scale_, origin_.y + local.y * scale_});
    return {origin_.x + dir_ * local.x * scale_, origin_.y - local.y * scale_};
  }
  // Pixels per local unit.
  float pixels() const { return camera_ != nullptr ? scale_ * camera_->zoom : scale_; }

  void line(platform::DrawList& list, platform::Vec2 a, platform::Vec2 b, platform::Color color,
            float thickness) const {
    const platform::Vec2 p = screen(a);
    const platform::Vec2 q = screen(b);
    list.add(platform::LineCommand{p.x, p.y, q.x, q.y, color, thickness * pixels()});
  }
  void circle(platform::DrawList& list, platform::Vec2 centre, float radius, platform::Color color,
              bool filled = true) const {
    const platform::Vec2 c = screen(centre);
    list.add(platform::CircleCommand{c.x, c.y, radius * pixels(), color, filled});
  }

 private:
  const platform::Camera* camera_ = nullptr;
  platform::Vec2 origin_;
  float dir_ = 1;
  float scale_ = 1;
};

}  // namespace dojo::frontend
