// Backdrop layers that lean against the pointer (or the gamepad cursor while it leads): the
// pointer's offset from the screen's centre, held within ±1920 × ±1080 and turned round, times
// each layer's depth.
#pragma once

#include <vector>

#include "frontend/DrawableComponent.h"
#include "platform/drawing/Vec2.h"

namespace dojo::platform {
class Input;
}

namespace dojo::frontend {

class PointerParallax : public DrawableComponent {
 public:
  PointerParallax(const platform::Input& input, std::vector<float> depths, platform::Vec2 screen);

  // Where layer i stands now (nothing for an index past the layers).
  platform::Vec2 offset(std::size_t layer) const;
  // From a pointer at `point` on the screen.
  void follow(platform::Vec2 point);

  // The gamepad cursor, drawn over the backdrop while it leads.
  void draw(platform::DrawList& list) const override;

 protected:
  void update() override;

 private:
  const platform::Input& input_;
  std::vector<float> depths_;
  std::vector<platform::Vec2> offsets_;
  platform::Vec2 screen_;
};

}  // namespace dojo::frontend
