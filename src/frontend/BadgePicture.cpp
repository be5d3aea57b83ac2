/*
 * Draws a medal from flat shapes, back to front: two ribbon tails, the rim, the face, then a star
 * or a ring. One table maps a picture name to its colours, and being in that table also decides
 * which of the two emblems is drawn. Sizes are fractions of one square, so the medal keeps its
 * proportions in an element of any shape.
 */
#include "frontend/BadgePicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dojo::frontend {

namespace {

using platform::Color;
using platform::withAlpha;

struct Metal {
  std::string_view picture;
  Color face, rim, ribbon;
};

// Both metalOf and draws search this table, so a new row gives a badge its colours and its star
// together.
constexpr Metal kMetals[] = {
    {"Badges/gold", {246, 196, 64, 255}, {176, 118, 24, 255}, {255, 79, 139, 255}},
    {"Badges/silver", {214, 220, 232, 255}, {132, 140, 158, 255}, {63, 208, 255, 255}},
    {"Badges/bronze", {214, 132, 74, 255}, {128, 70, 36, 255}, {140, 96, 220, 255}},
};
constexpr Metal kDefault{"", {120, 114, 150, 255}, {70, 64, 96, 255}, {90, 84, 120, 255}};

const Metal& metalOf(std::string_view picture) {
  for (const Metal& metal : kMetals)
    if (metal.picture == picture) return metal;
  return kDefault;
}

}  // namespace

bool BadgePicture::draws(std::string_view name) {
  return std::any_of(std::begin(kMetals), std::end(kMetals),
                     [name](const Metal& metal) { return metal.picture == name; });
}

void BadgePicture::drawSelf(platform::DrawList& list, const platform::Rect& screen,
                            const platform::UiDrawState& state) const {
  const Metal& metal = metalOf(picture);
  // The largest square that fits, centred: an element 100 wide and 60 high gives size 60, with cx
  // 50 from its left edge.
  const float size = std::min(screen.w, screen.h);
  const float cx = screen.x + screen.w / 2, top = screen.y + (screen.h - size) / 2;
  auto tint = [&state](Color c) { return withAlpha(c, state.alpha); };
  // Two ribbon tails above the medal.
  const Color ribbon = tint(metal.ribbon),
              ribbonDark = tint(platform::mix(metal.ribbon, {0, 0, 0, 255}, 0.35f));
  list.add(platform::PolygonCommand{{{cx - size * 0.34f, top},
                                     {cx - size * 0.14f, top},
                                     {cx + size * 0.06f, top + size * 0.5f},
                                     {cx - size * 0.14f, top + size * 0.5f}},
                                    {ribbon}});
  list.add(platform::PolygonCommand{{{cx + size * 0.14f, top},
                                     {cx + size * 0.34f, top},
                                     {cx + size * 0.14f, top + size * 0.5f},
                                     {cx - size * 0.06f, top + size * 0.5f}},
                                    {ribbonDark}});
  // The disc spans 0.30 to 0.98 of the square's height. The tails end at 0.5, so the disc, added
  // after them, covers their lower ends.
  const float cy = top + size * 0.64f, radius = size * 0.34f;
  list.add(platform::CircleCommand{cx, cy, radius, tint(metal.rim), true});
  list.add(platform::CircleCommand{cx, cy, radius * 0.82f, tint(metal.face), true});
  if (!draws(picture)) {
    // The default medal: a plain ring instead of a star.
    list.add(platform::CircleCommand{cx, cy, radius * 0.45f, tint(metal.rim), false});
    return;
  }
  // A five-pointed star: a pentagon and a triangle on each of its sides (each shape convex).
  const float outer = radius * 0.6f, inner = outer * 0.42f;
  // Corner i lies i fifths of a turn from straight up; a turn of 0.5 adds 36 degrees, which puts
  // the inner corners midway between the outer points.
  auto corner = [cx, cy](float r, int i, float turn) {
    const float a =
        -std::numbers::pi_v<float> / 2 + (static_cast<float>(i) + turn) * 2 * std::numbers::pi_v<float> / 5;
    return platform::Vec2{cx + r * std::cos(a), cy + r * std::sin(a)};
  };
  const Color star = tint(platform::mix(metal.face, {255, 255, 255, 255}, 0.55f));
  platform::PolygonCommand pentagon{{}, {star}};
  for (int i = 0; i < 5; ++i) pentagon.points.push_back(corner(inner, i, 0.5f));
  list.add(pentagon);
  // Point i stands on the pentagon side between inner corners i - 1 and i. For i = 0 the index -1
  // needs no wrapping, since the angle is periodic.
  for (int i = 0; i < 5; ++i)
    list.add(platform::PolygonCommand{
        {corner(inner, i - 1, 0.5f), corner(outer, i, 0), corner(inner, i, 0.5f)}, {star}});
}

}  // namespace dojo::frontend
