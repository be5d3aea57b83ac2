/*
 * Turns a fill method, origin and amount into screen rectangles and draws the image through them.
 * drawSelf asks filledRegions for the rectangles; a radial fill goes on to radialRegions, which
 * slices the image into horizontal bands and keeps the stretches whose angle from the start
 * direction lies within the sweep. A plain colour is painted straight into those regions. A sprite
 * is drawn at full size under a clip per region, so a partial fill reveals the picture instead of
 * squeezing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dojo::platform {
namespace {

// Bounds the number of rectangles a large ring produces. Up to a height of 256 pixels the bands
// stay within two pixels; beyond that they grow, to 4 pixels each at a height of 512.
constexpr int maxRadialBands = 128;

Point originDirection(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Left:
      return {-1, 0};
    case FillOrigin::Right:
      return {1, 0};
    case FillOrigin::Bottom:
      return {0, 1};
    case FillOrigin::Top:
      return {0, -1};
  }
  return {0, -1};
}

// Angle swept from `from` to `to` in the fill direction, 0..2π. Screen y points down, so a
// positive cross product is a clockwise turn on screen.
float sweep(Point from, Point to, bool clockwise) {
  float cross = from.x * to.y - from.y * to.x;
  if (!clockwise) cross = -cross;
  // atan2 answers in −π..π, so a point a quarter turn behind the start comes out as −π/2 and is
  // wrapped to 3π/2.
  float angle = std::atan2(cross, from.x * to.x + from.y * to.y);
  if (angle < 0) angle += 2 * std::numbers::pi_v<float>;
  return angle;
}

// Turns the same way as sweep, clockwise on screen for a positive angle: {0, -1} (up) turned by
// π/2 becomes {1, 0} (right).
Point rotate(Point v, float angle, bool clockwise) {
  if (!clockwise) angle = -angle;
  const float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

std::vector<Rect> radialRegions(const Rect& r, FillOrigin origin, bool clockwise, float amount) {
  const float limit = amount * 2 * std::numbers::pi_v<float>;
  const Point centre{r.x + r.w / 2, r.y + r.h / 2};
  const Point start = originDirection(origin);
  const Point end = rotate(start, limit, clockwise);
  const int bands = std::clamp(static_cast<int>(std::ceil(r.h / 2)), 1, maxRadialBands);
  const float bandHeight = r.h / static_cast<float>(bands);
  std::vector<Rect> regions;
  for (int b = 0; b < bands; ++b) {
    const float top = r.y + bandHeight * static_cast<float>(b);
    float dy = top + bandHeight / 2 - centre.y;
    if (std::abs(dy) < 1e-3f) dy = 1e-3f;  // keep the row off the centre, where no angle exists
    // Along the row, being inside the sweep changes only where a boundary ray crosses it.
    std::vector<float> cuts{r.x, r.x + r.w};
    for (Point ray : {start, end}) {
      // A level ray runs along the rows instead of crossing them, and dividing by its y would blow
      // up.
      if (std::abs(ray.y) < 1e-6f) continue;
      const float t = dy / ray.y;
      // A negative t means the row lies on the other side of the centre, where the ray does not
      // reach. Crossings outside the rectangle are clamped to its edge and leave zero-width
      // pieces, skipped below.
      if (t > 0) cuts.push_back(std::clamp(centre.x + t * ray.x, r.x, r.x + r.w));
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      if (cuts[i + 1] - cuts[i] <= 0) continue;
      // No boundary lies between two neighbouring cuts, so testing the middle decides the whole
      // piece.
      const Point middle{(cuts[i] + cuts[i + 1]) / 2 - centre.x, dy};
      if (sweep(start, middle, clockwise) > limit) continue;
      // Joins pieces that touch within one band. If rounding hides a match, the result is just one
      // more rectangle.
      if (!regions.empty() && regions.back().y == top && regions.back().x + regions.back().w == cuts[i]) {
        regions.back().w += cuts[i + 1] - cuts[i];
      } else {
        regions.push_back({cuts[i], top, cuts[i + 1] - cuts[i], bandHeight});
      }
    }
  }
  return regions;
}

}  // namespace

Image::Image(Rect rectInParent, std::string spritePath)
    : UiElement(rectInParent), sprite(std::move(spritePath)) {
  raycastTarget = true;
}

std::vector<Rect> Image::filledRegions() const {
  const Rect r = screenRect();
  // NaN and infinite amounts count as empty; they are replaced before the clamp because clamp
  // would let NaN through.
  const float amount = std::clamp(std::isfinite(fillAmount) ? fillAmount : 0.0f, 0.0f, 1.0f);
  if (fillMethod == FillMethod::None || amount >= 1) return {r};
  if (amount <= 0) return {};
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      const float w = r.w * amount;
      // From the right the strip keeps its right edge: x 10, width 200 and amount 0.25 give a
      // strip 50 wide at x 160. Other origins fill from the left.
      return {{fillOrigin == FillOrigin::Right ? r.x + r.w - w : r.x, r.y, w, r.h}};
    }
    case FillMethod::Vertical: {
      const float h = r.h * amount;
      return {{r.x, fillOrigin == FillOrigin::Top ? r.y : r.y + r.h - h, r.w, h}};
    }
    case FillMethod::Radial:
      return radialRegions(r, fillOrigin, fillClockwise, amount);
    case FillMethod::None:
      break;
  }
  return {r};
}

void Image::drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const {
  const Color tint = withAlpha(color, state.alpha);
  if (tint.a == 0) return;
  for (const Rect& region : filledRegions()) {
    if (sprite.empty()) {
      list.add(FillRectCommand{region, tint});
    } else if (region == screen) {
      list.add(SpriteCommand{sprite, {}, screen, 0, tint, false});
    } else {
      // The picture keeps its place and size; the clip shows only the filled part of it.
      list.add(PushClipCommand{region});
      list.add(SpriteCommand{sprite, {}, screen, 0, tint, false});
      list.add(PopClipCommand{});
    }
  }
}

}  // namespace dojo::platform
