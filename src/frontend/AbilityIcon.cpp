/*
 * Draws a picture chosen by name as strokes and circles in a unit square, which a ShapePen places
 * and scales to the element's rectangle. drawSelf settles the colour once, greyed if need be and
 * then faded with the canvas, and each branch uses it for all its strokes. The helpers above it
 * hold the shapes that several strokes or pictures share.
 */
#include "frontend/AbilityIcon.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "frontend/ShapePen.h"

namespace dojo::frontend {

using platform::Color;
using platform::Vec2;

namespace {

// Local units: the icon spans -1 … 1 both ways, y up.
void polyline(platform::DrawList& list, const ShapePen& pen, const std::vector<Vec2>& points, Color color,
              float thickness) {
  // Starting at 1 means fewer than two points draw nothing. The outline is not closed here, so a
  // closed shape repeats its first point at the end.
  for (std::size_t i = 1; i < points.size(); ++i) pen.line(list, points[i - 1], points[i], color, thickness);
}

// Both strokes run back from the tip, against dir: 1 points right, -1 points left.
void arrowHead(platform::DrawList& list, const ShapePen& pen, Vec2 tip, float dir, Color color) {
  pen.line(list, tip, {tip.x - dir * 0.3f, tip.y + 0.25f}, color, 0.12f);
  pen.line(list, tip, {tip.x - dir * 0.3f, tip.y - 0.25f}, color, 0.12f);
}

void drawBolt(platform::DrawList& list, const ShapePen& pen, float dx, Color color) {
  polyline(list, pen, {{dx + 0.25f, 0.9f}, {dx - 0.2f, 0.05f}, {dx + 0.2f, 0.05f}, {dx - 0.25f, -0.9f}},
           color, 0.16f);
}

}  // namespace

// Looks only at the header's list, so a new picture needs both an entry there and a branch in
// drawSelf.
bool AbilityIcon::draws(std::string_view picture) {
  return std::ranges::find(pictures, picture) != pictures.end();
}

void AbilityIcon::drawSelf(platform::DrawList& list, const platform::Rect& screen,
                           const platform::UiDrawState& state) const {
  // The shorter side sets the scale, which keeps the picture undistorted: in a 106 by 106
  // rectangle one unit is 53 * 0.85, about 45, leaving a border for stroke thickness.
  const float half = std::min(screen.w, screen.h) * 0.5f;
  const ShapePen pen({screen.x + screen.w * 0.5f, screen.y + screen.h * 0.5f}, 1, half * 0.85f);
  Color c = greyed ? platform::mixRgb(color, Color{128, 128, 128, 255}, 0.75f) : color;
  c = platform::withAlpha(c, state.alpha);
  if (picture == "heart") {
    pen.circle(list, {-0.38f, 0.3f}, 0.42f, c);
    pen.circle(list, {0.38f, 0.3f}, 0.42f, c);
    // Nine strokes fan out from the bottom tip to fill the left half, their upper ends moving from
    // (-0.78, 0.2) to (0, -0.05). The bound lies just above 1 so that the stroke at t = 1 is
    // included.
    for (float t = 0; t <= 1.001f; t += 0.125f)
      pen.line(list, {-0.78f + t * 0.78f, 0.2f - t * 0.25f}, {0, -0.85f}, c, 0.2f);
    for (float t = 0; t <= 1.001f; t += 0.125f)
      pen.line(list, {0.78f - t * 0.78f, 0.2f - t * 0.25f}, {0, -0.85f}, c, 0.2f);
  } else if (picture == "shield") {
    polyline(list, pen,
             {{-0.75f, 0.8f}, {0.75f, 0.8f}, {0.75f, 0.1f}, {0, -0.9f}, {-0.75f, 0.1f}, {-0.75f, 0.8f}}, c,
             0.14f);
    pen.line(list, {0, 0.55f}, {0, -0.45f}, c, 0.16f);
    pen.line(list, {-0.4f, 0.15f}, {0.4f, 0.15f}, c, 0.16f);
  } else if (picture == "bolt") {
    drawBolt(list, pen, 0, c);
  } else if (picture == "bolts") {
    // A bolt reaches 0.25 to either side of its dx, so shifts of 0.4 keep the two apart.
    drawBolt(list, pen, -0.4f, c);
    drawBolt(list, pen, 0.4f, c);
  } else if (picture == "arrows") {
    pen.line(list, {-0.9f, 0}, {0.9f, 0}, c, 0.12f);
    arrowHead(list, pen, {0.9f, 0}, 1, c);
    arrowHead(list, pen, {-0.9f, 0}, -1, c);
    pen.circle(list, {0, 0}, 0.22f, c);
  } else if (picture == "stance") {
    pen.circle(list, {0, 0.65f}, 0.2f, c);
    pen.line(list, {0, 0.45f}, {0, -0.1f}, c, 0.14f);
    pen.line(list, {0, -0.1f}, {-0.55f, -0.85f}, c, 0.14f);
    pen.line(list, {0, -0.1f}, {0.55f, -0.85f}, c, 0.14f);
    pen.line(list, {-0.5f, 0.25f}, {0.5f, 0.25f}, c, 0.12f);
  } else if (picture == "arena") {
    polyline(list, pen, {{-0.9f, -0.6f}, {-0.9f, 0.6f}, {0.9f, 0.6f}, {0.9f, -0.6f}, {-0.9f, -0.6f}}, c,
             0.1f);
    pen.line(list, {-0.9f, -0.25f}, {0.9f, -0.25f}, c, 0.08f);
    arrowHead(list, pen, {0.75f, 0.15f}, 1, c);
    arrowHead(list, pen, {-0.75f, 0.15f}, -1, c);
  } else if (picture == "star") {
    std::vector<Vec2> points;
    // Eleven points for ten corners: the last one repeats the first and closes the star. Angles
    // start straight up and advance by 36 degrees, with even points on the outer radius and odd
    // ones on the inner.
    for (int i = 0; i <= 10; ++i) {
      const float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) * 0.2f);
      const float r = i % 2 == 0 ? 0.95f : 0.4f;
      points.push_back({r * std::cos(angle), r * std::sin(angle) - 0.05f});
    }
    polyline(list, pen, points, c, 0.12f);
  }
}

}  // namespace dojo::frontend
