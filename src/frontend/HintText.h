// A line of help over a screen, in a dark strip (the Sandbox's keys).
#pragma once

#include <string>

#include "frontend/DrawableComponent.h"
#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

struct HintLook {
  float y = 680;  // top of the strip
  float size = 20;
  platform::Color text;
  platform::Color strip{0, 0, 0, 160};
};

class HintText : public DrawableComponent {
 public:
  HintText(std::string text, HintLook look, float screenWidth)
      : text_(std::move(text)), look_(look), width_(screenWidth) {}

  void draw(platform::DrawList& list) const override;

 private:
  std::string text_;
  HintLook look_;
  float width_;
};

}  // namespace dojo::frontend
