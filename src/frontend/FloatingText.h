// A short text that rises from where it appeared and fades out over the last 40 % of its
// duration, then destroys its object (strike callouts: the multiplier, a pick-up). Drawn in
// world units through a camera, or in screen pixels without one.
#pragma once

#include <string>

#include "frontend/DrawableComponent.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/Vec2.h"

namespace dojo::platform {
class Camera;
}

namespace dojo::frontend {

struct FloatingTextLook {
  float rise = 60;        // units it climbs over its duration
  float duration = 1.2f;  // seconds
  float size = 28;        // pixels
  platform::Color color;
};

class FloatingText : public DrawableComponent {
 public:
  FloatingText(std::string text, platform::Vec2 from, FloatingTextLook look, const platform::Camera* camera);

  platform::Vec2 position() const;
  float alpha() const;  // 0 … 1
  float age() const { return age_; }
  const std::string& text() const { return text_; }

  // Moves it on by dt seconds; false once its duration has passed.
  bool advance(float dt);

  void draw(platform::DrawList& list) const override;

 protected:
  void update() override;

 private:
  std::string text_;
  platform::Vec2 from_;
  FloatingTextLook look_;
  const platform::Camera* camera_;
  float age_ = 0;
};

}  // namespace dojo::frontend
