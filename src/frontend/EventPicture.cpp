/*
 * Turns a picture name into flat shapes and appends them to the draw list. The drawing method fits
 * a square into the element's rectangle and hands it to a small pen, which maps unit coordinates
 * and fades colours. A chain of name comparisons then picks the shapes. Later shapes cover earlier
 * ones, so the order of calls within a picture matters.
 */
#include "frontend/EventPicture.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace dojo::frontend {

namespace {

using platform::Color;
using platform::DrawList;
using platform::Rect;
using platform::Vec2;
using platform::withAlpha;

// Must stay in step with the comparisons in drawSelf(): a name added here alone would make draws()
// answer true while the diamond is drawn.
constexpr std::string_view names[] = {"event/flame",  "event/wave", "event/star",   "event/moon",
                                      "event/blades", "badge/gold", "badge/silver", "badge/bronze"};

// Draws in the picture's own unit square, kept square and centred in its rectangle.
struct Pen {
  DrawList& list;
  float left, top, side, alpha;

  // v grows downwards, as on the screen. With left 50, top 0 and side 100, the unit point (0.5,
  // 0.2) lands at (100, 20).
  Vec2 at(float u, float v) const { return {left + u * side, top + v * side}; }
  // The element's fade multiplies the colour's own alpha, so a half transparent colour at fade 0.5
  // ends at about a quarter.
  Color tint(Color c) const { return withAlpha(c, alpha * static_cast<float>(c.a) / 255.0f); }
  // The points come by value, so they can be converted in place and then moved into the command.
  void polygon(std::vector<Vec2> unit, Color c) const {
    for (Vec2& p : unit) p = at(p.x, p.y);
    list.add(platform::PolygonCommand{std::move(unit), {tint(c)}});
  }
  void circle(float u, float v, float r, Color c, bool filled = true) const {
    const Vec2 p = at(u, v);
    list.add(platform::CircleCommand{p.x, p.y, r * side, tint(c), filled});
  }
  void line(float u1, float v1, float u2, float v2, Color c, float thickness) const {
    const Vec2 a = at(u1, v1), b = at(u2, v2);
    list.add(platform::LineCommand{a.x, a.y, b.x, b.y, tint(c), thickness * side});
  }
};

void star(const Pen& pen, float u, float v, float outer, float inner, Color c) {
  // A convex polygon per point, around a filled centre.
  const float step = std::numbers::pi_v<float> / 5;
  for (int i = 0; i < 5; ++i) {
    // Starts at minus a quarter turn, which is straight up because v grows downwards, and moves on
    // 72 degrees per point. The notches lie 36 degrees to either side, so neighbouring pieces
    // share an edge.
    const float a = -std::numbers::pi_v<float> / 2 + 2 * step * static_cast<float>(i);
    pen.polygon({{u, v},
                 {u + inner * std::cos(a - step), v + inner * std::sin(a - step)},
                 {u + outer * std::cos(a), v + outer * std::sin(a)},
                 {u + inner * std::cos(a + step), v + inner * std::sin(a + step)}},
                c);
  }
}

void medal(const Pen& pen, Color metal) {
  const Color ribbon{190, 40, 70, 255};
  pen.polygon({{0.3f, 0.0f}, {0.45f, 0.0f}, {0.55f, 0.45f}, {0.4f, 0.45f}}, ribbon);
  pen.polygon({{0.55f, 0.0f}, {0.7f, 0.0f}, {0.6f, 0.45f}, {0.45f, 0.45f}},
              platform::mix(ribbon, metal, 0.3f));
  // The disc reaches up to 0.34 and the ribbons down to 0.45, so it has to follow them to hide
  // their ends.
  pen.circle(0.5f, 0.64f, 0.3f, metal);
  pen.circle(0.5f, 0.64f, 0.22f, platform::mix(metal, Color{255, 255, 255, 255}, 0.35f), false);
  star(pen, 0.5f, 0.64f, 0.13f, 0.055f, platform::mix(metal, Color{40, 30, 10, 255}, 0.35f));
}

}  // namespace

bool EventPicture::draws(std::string_view name) {
  for (std::string_view known : names)
    if (known == name) return true;
  return false;
}

void EventPicture::drawSelf(DrawList& list, const Rect& screen, const platform::UiDrawState& state) const {
  // A 200 by 100 rectangle gives a side of 100 and a left margin of 50, so pictures are not
  // stretched.
  const float side = std::min(screen.w, screen.h);
  const Pen pen{list, screen.x + (screen.w - side) / 2, screen.y + (screen.h - side) / 2, side, state.alpha};
  if (picture == "event/flame") {
    pen.polygon({{0.5f, 0.05f}, {0.78f, 0.45f}, {0.8f, 0.72f}, {0.5f, 0.95f}, {0.2f, 0.72f}, {0.22f, 0.45f}},
                color);
    pen.polygon({{0.5f, 0.4f}, {0.66f, 0.66f}, {0.5f, 0.88f}, {0.34f, 0.66f}}, trim);
  } else if (picture == "event/wave") {
    for (int row = 0; row < 3; ++row) {
      const float v = 0.3f + 0.2f * static_cast<float>(row);
      for (int i = 0; i < 8; ++i) {
        // Eight steps of 0.105 run from 0.08 to 0.92. Each piece ends at the sine value where the
        // next begins, which keeps the wave unbroken.
        const float u1 = 0.08f + 0.105f * static_cast<float>(i), u2 = u1 + 0.105f;
        const float w1 = v + 0.07f * std::sin(static_cast<float>(i)),
                    w2 = v + 0.07f * std::sin(static_cast<float>(i + 1));
        pen.line(u1, w1, u2, w2, row == 1 ? trim : color, 0.05f);
      }
    }
  } else if (picture == "event/star") {
    star(pen, 0.5f, 0.53f, 0.45f, 0.19f, color);
    pen.circle(0.5f, 0.53f, 0.08f, trim);
  } else if (picture == "event/moon") {
    pen.circle(0.5f, 0.5f, 0.4f, color);
    // The crescent is what this dark disc leaves uncovered; it is painted over the moon, not cut
    // out of it.
    pen.circle(0.64f, 0.4f, 0.33f, Color{20, 14, 40, 255});
    star(pen, 0.78f, 0.74f, 0.09f, 0.04f, trim);
  } else if (picture == "event/blades") {
    pen.line(0.15f, 0.85f, 0.85f, 0.15f, color, 0.07f);
    pen.line(0.15f, 0.15f, 0.85f, 0.85f, trim, 0.07f);
    pen.circle(0.5f, 0.5f, 0.1f, Color{244, 241, 255, 255});
  } else if (picture == "badge/gold") {
    medal(pen, Color{235, 190, 60, 255});
  } else if (picture == "badge/silver") {
    medal(pen, Color{200, 205, 215, 255});
  } else if (picture == "badge/bronze") {
    medal(pen, Color{190, 120, 70, 255});
  } else {
    pen.polygon({{0.5f, 0.08f}, {0.9f, 0.5f}, {0.5f, 0.92f}, {0.1f, 0.5f}}, withAlpha(color, 0.8f));
    pen.polygon({{0.5f, 0.3f}, {0.7f, 0.5f}, {0.5f, 0.7f}, {0.3f, 0.5f}}, trim);
  }
}

}  // namespace dojo::frontend
