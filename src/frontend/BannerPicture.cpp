/*
 * Draws one of four banner pictures, chosen by name, from lines, circles and rectangles. drawSelf
 * wraps the draw list, the element's rectangle, the mirroring and the alpha in a Canvas, and the
 * drawing functions place their shapes through it in fractions of the picture. Shapes are added
 * back to front, so the order of the calls decides what covers what.
 */
#include "frontend/BannerPicture.h"

#include <cmath>
#include <numbers>

namespace dojo::frontend {

namespace {

using platform::Color;
using platform::DrawList;
using platform::Rect;
using platform::withAlpha;

constexpr Color steel{230, 233, 242, 255};
constexpr Color shadow{10, 8, 20, 255};

// Draws in the picture's own unit square (0,0 top left, 1,1 bottom right), mirrored on request.
struct Canvas {
  // Held by reference, so a Canvas must not outlive the draw call that made it.
  DrawList& list;
  Rect screen;
  bool mirrored;
  float alpha;

  // Mirroring happens here alone: u 0.2 lands at 0.8 of the width, so the drawing functions need
  // no mirrored versions.
  float x(float u) const { return screen.x + (mirrored ? 1 - u : u) * screen.w; }
  float y(float v) const { return screen.y + v * screen.h; }
  // Lengths scale with the height only, so circles stay round in a wide picture.
  float size(float s) const { return s * screen.h; }
  Color tint(Color c) const { return withAlpha(c, alpha); }

  void line(float u1, float v1, float u2, float v2, Color c, float thickness) const {
    list.add(platform::LineCommand{x(u1), y(v1), x(u2), y(v2), tint(c), size(thickness)});
  }
  void circle(float u, float v, float r, Color c, bool filled = true) const {
    list.add(platform::CircleCommand{x(u), y(v), size(r), tint(c), filled});
  }
  void plate(float u, float v, float w, float h, Color c) const {
    // A rectangle starts at its left edge, which is its right end once mirrored: u 0 with w 0.08
    // starts at 0.92.
    const float left = mirrored ? x(u + w) : x(u);
    list.add(platform::FillRectCommand{{left, y(v), w * screen.w, h * screen.h}, tint(c)});
  }
  // Unlike in line, the thickness is passed on unscaled and does not grow with the picture.
  void outline(float u, float v, float w, float h, Color c, float thickness) const {
    const float left = mirrored ? x(u + w) : x(u);
    list.add(platform::OutlineRectCommand{{left, y(v), w * screen.w, h * screen.h}, tint(c), thickness});
  }
  void caption(const std::string& text, Color c) const {
    // At a height of 100 the text size is 46 and its top lies 27 below the picture's. The caption
    // is centred on the screen rectangle directly, so mirroring does not move it.
    const float textSize = std::round(screen.h * 0.46f);
    list.add(platform::TextCommand{text, screen.x + screen.w / 2, screen.y + (screen.h - textSize) / 2,
                                   textSize, tint(c), platform::TextAlign::Center});
  }
};

// A plate between two ribbon tails, the word on it and three stars above.
void drawVictoryTitle(const Canvas& c, Color color, Color trim, const std::string& caption) {
  // Mixed mostly towards shadow, so the plate is a dark shade of the colour that the outline and
  // the word use in full.
  const Color dark = platform::mix(color, shadow, 0.82f);
  // The tails come before the plate, which reaches 0.03 over the inner end of each.
  c.plate(0.0f, 0.34f, 0.08f, 0.44f, platform::mix(trim, shadow, 0.4f));
  c.plate(0.92f, 0.34f, 0.08f, 0.44f, platform::mix(trim, shadow, 0.4f));
  c.plate(0.05f, 0.2f, 0.9f, 0.62f, dark);
  c.outline(0.05f, 0.2f, 0.9f, 0.62f, color, 3);
  c.outline(0.07f, 0.25f, 0.86f, 0.52f, withAlpha(trim, 0.6f), 1);
  // The three sit at u 0.42, 0.5 and 0.58, the middle one higher, and end above the plate's top at
  // 0.2.
  for (int i = -1; i <= 1; ++i) {
    const float u = 0.5f + 0.08f * static_cast<float>(i);
    const float v = i == 0 ? 0.07f : 0.11f;
    c.circle(u, v, 0.055f, trim);
    c.circle(u, v, 0.025f, steel);
  }
  c.caption(caption, color);
}

// A dark plate split by a crack, the word on it.
void drawDefeatTitle(const Canvas& c, Color color, Color trim, const std::string& caption) {
  c.plate(0.05f, 0.2f, 0.9f, 0.62f, platform::mix(color, shadow, 0.86f));
  c.outline(0.05f, 0.2f, 0.9f, 0.62f, color, 3);
  // Down the plate's right end, clear of the word.
  const float crack[][2] = {{0.88f, 0.2f}, {0.86f, 0.38f}, {0.9f, 0.5f}, {0.85f, 0.64f}, {0.88f, 0.82f}};
  // Five points give four segments, from the plate's top edge at 0.2 down to its bottom at 0.82.
  for (std::size_t i = 0; i + 1 < std::size(crack); ++i)
    c.line(crack[i][0], crack[i][1], crack[i + 1][0], crack[i + 1][1], withAlpha(trim, 0.7f), 0.025f);
  c.caption(caption, color);
}

// Two blades crossed inside a wreath of leaves.
void drawVictorySide(const Canvas& c, Color color, Color trim) {
  constexpr int leaves = 7;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < leaves; ++i) {
      // Up each half of a circle from the bottom, leaves shrinking towards the top.
      const float a = std::numbers::pi_v<float> * (0.55f + 0.11f * static_cast<float>(i));
      const float u = 0.5f + (side == 0 ? -1.0f : 1.0f) * 0.3f * std::sin(a);
      const float v = 0.52f - 0.42f * std::cos(a);
      c.circle(u, v, 0.075f - 0.005f * static_cast<float>(i), color);
    }
  }
  // The blades' u values add up to 1 (0.3 with 0.7, 0.72 with 0.28), so they cross on the centre
  // line; move one and the other must follow.
  c.line(0.3f, 0.86f, 0.72f, 0.14f, steel, 0.07f);
  c.line(0.7f, 0.86f, 0.28f, 0.14f, steel, 0.07f);
  c.line(0.2f, 0.76f, 0.4f, 0.84f, trim, 0.06f);  // the guards
  c.line(0.6f, 0.84f, 0.8f, 0.76f, trim, 0.06f);
  c.circle(0.26f, 0.93f, 0.05f, trim);  // the pommels
  c.circle(0.74f, 0.93f, 0.05f, trim);
}

// A blade snapped in two, its tip fallen away, and drops below.
void drawDefeatSide(const Canvas& c, Color color, Color trim) {
  c.line(0.22f, 0.9f, 0.5f, 0.5f, steel, 0.08f);
  c.line(0.12f, 0.78f, 0.32f, 0.92f, trim, 0.07f);  // the guard
  c.circle(0.17f, 0.98f, 0.05f, trim);
  c.line(0.5f, 0.5f, 0.55f, 0.46f, withAlpha(steel, 0.6f), 0.04f);  // the jagged break
  // The tip starts at u 0.64, leaving a gap after the break's end at 0.55.
  c.line(0.64f, 0.42f, 0.9f, 0.2f, withAlpha(steel, 0.75f), 0.07f);
  for (int i = 0; i < 3; ++i) {
    const float u = 0.58f + 0.1f * static_cast<float>(i);
    // The middle drop hangs lower: v runs 0.72, 0.8, 0.72.
    c.circle(u, 0.72f + 0.08f * static_cast<float>(i % 2), 0.035f, color);
  }
}

}  // namespace

bool BannerPicture::draws(std::string_view name) {
  // The same four names drawSelf branches on; a new picture has to be added in both places.
  return name == victoryTitle || name == defeatTitle || name == victorySide || name == defeatSide;
}

void BannerPicture::drawSelf(DrawList& list, const Rect& screen, const platform::UiDrawState& state) const {
  const Canvas c{list, screen, mirrored, state.alpha};
  if (picture == victoryTitle) {
    drawVictoryTitle(c, color, trim, caption);
  } else if (picture == defeatTitle) {
    drawDefeatTitle(c, color, trim, caption);
  } else if (picture == victorySide) {
    drawVictorySide(c, color, trim);
  } else if (picture == defeatSide) {
    drawDefeatSide(c, color, trim);
  }
}

}  // namespace dojo::frontend
