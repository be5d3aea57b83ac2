// The menu backdrop: a vertical gradient built from horizontal bands, a faint beat grid and a
// glowing horizon in the accent colour. Drawn first; with a parallax the gradient leans by its
// first layer and the grid with the horizon by its second.
#pragma once

#include "frontend/DrawableComponent.h"
#include "frontend/MenuTheme.h"
#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

class GradientBackground : public DrawableComponent {
 public:
  GradientBackground(platform::Rect screen, const MenuTheme& theme, int bands);

  const class PointerParallax* parallax = nullptr;

  void draw(platform::DrawList& list) const override;

 private:
  platform::Rect screen_;
  MenuTheme theme_;
  int bands_;
};

}  // namespace dojo::frontend
