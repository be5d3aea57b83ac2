#include "frontend/GradientBackground.h"

#include <algorithm>

#include "frontend/PointerParallax.h"

namespace dojo::frontend {

using platform::Color;
using platform::FillRectCommand;
using platform::LineCommand;

GradientBackground::GradientBackground(platform::Rect screen, const MenuTheme& theme, int bands)
    : screen_(screen), theme_(theme), bands_(std::clamp(bands, 1, 720)) {
  drawOrder = -100;
}

void GradientBackground::draw(platform::DrawList& list) const {
  const platform::Vec2 far = parallax != nullptr ? parallax->offset(0) : platform::Vec2{};
  const platform::Vec2 near = parallax != nullptr ? parallax->offset(1) : platform::Vec2{};
  const float bandHeight = screen_.h / static_cast<float>(bands_);
  for (int i = 0; i < bands_; ++i) {
    const float t = bands_ == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(bands_ - 1);
    // One pixel of overlap so no seam shows between rounded band edges; the outer bands reach
    // past the screen so a leaning gradient leaves no gap.
    const float top = screen_.y + i * bandHeight + far.y - (i == 0 ? screen_.h : 0);
    const float height = bandHeight + 1 + (i == 0 || i == bands_ - 1 ? screen_.h : 0);
    list.add(FillRectCommand{{screen_.x, top, screen_.w, height},
                             mix(theme_.backgroundTop, theme_.backgroundBottom, t)});
  }

  // A grid of beat lines fading towards the top, like a floor in perspective.
  const float horizon = screen_.y + screen_.h * 0.72f + near.y;
  Color grid = theme_.accentSecondary;
  grid.a = 28;
  const float centre = screen_.x + screen_.w / 2 + near.x;
  for (int i = -8; i <= 8; ++i) {
    const float spread = static_cast<float>(i) / 8.0f;
    list.add(LineCommand{centre + spread * screen_.w * 0.12f, horizon, centre + spread * screen_.w * 0.9f,
                         screen_.y + screen_.h, grid, 1});
  }
  for (int row = 1; row <= 6; ++row) {
    const float k = static_cast<float>(row * row) / 36.0f;
    const float y = horizon + (screen_.y + screen_.h - horizon) * k;
    list.add(LineCommand{screen_.x, y, screen_.x + screen_.w, y, grid, 1});
  }

  // The horizon glow: a bright line with soft bands above and below.
  for (int i = 4; i >= 1; --i) {
    Color glow = theme_.accent;
    glow.a = static_cast<std::uint8_t>(18 * (5 - i));
    const float half = 3.0f * static_cast<float>(i);
    list.add(FillRectCommand{{screen_.x, horizon - half, screen_.w, 2 * half}, glow});
  }
  list.add(FillRectCommand{{screen_.x, horizon - 1, screen_.w, 2}, theme_.accent});
}

}  // namespace dojo::frontend
