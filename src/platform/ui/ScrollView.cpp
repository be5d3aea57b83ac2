/*
 * Moves a content element inside a clipped view by changing its x and y. Offsets run from 0 at the
 * start down to lowest(axis), a negative number, at the far end. beginDrag records the starting
 * points that drag works from, and until endDrag the pointer owns the position while update only
 * measures its speed. After release, update turns that speed into a glide or springs overshooting
 * content back.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace dojo::platform {
namespace {

float& component(Point& p, int axis) { return axis == 0 ? p.x : p.y; }

// Critically damped spring towards target (Game Programming Gems 4, 1.10), never overshooting.
float smoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * deltaTime;
  speed = (speed - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // If the step passed the target, it lands exactly on it and the speed is dropped, so the spring
  // cannot swing to the other side.
  if ((target - current > 0) == (result > target)) {
    result = target;
    speed = 0;
  }
  return result;
}

// How far a drag past the edge moves the content: less and less the further it is pulled.
float rubberBand(float overshoot, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result approaches viewSize but never reaches it: in a 400-pixel view a 100-pixel overshoot
  // moves the content about 48 pixels.
  return (1 - 1 / (std::abs(overshoot) * 0.55f / viewSize + 1)) * viewSize * (overshoot < 0 ? -1.0f : 1.0f);
}

}  // namespace

ScrollView::ScrollView(Rect rectInParent) : UiElement(rectInParent) {
  raycastTarget = true;
  // Starts at the view's own size, so there is no range to scroll until the content is made
  // larger.
  contentElement = &add<UiElement>(Rect{0, 0, rectInParent.w, rectInParent.h});
  contentElement->name = "Content";
}

float ScrollView::lowest(int axis) const {
  const float view = axis == 0 ? rect.w : rect.h;
  const float size = axis == 0 ? contentElement->rect.w : contentElement->rect.h;
  // A 300-pixel view over 1000 pixels of content gives −700. Content smaller than the view gives
  // 0, which pins it to the start.
  return std::min(0.0f, view - size);
}

float ScrollView::clampAxis(int axis, float p) const { return std::clamp(p, lowest(axis), 0.0f); }

void ScrollView::setPosition(Point p) {
  contentElement->rect.x = p.x;
  contentElement->rect.y = p.y;
}

Point ScrollView::normalizedPosition() const {
  const Point p = position();
  const float rangeX = -lowest(0), rangeY = -lowest(1);
  // With a vertical range of 700, y = −700 gives 0 (bottom) and y = 0 gives 1 (top). An axis
  // without range reports its start and avoids dividing by zero.
  return {rangeX > 0 ? -p.x / rangeX : 0.0f, rangeY > 0 ? 1 + p.y / rangeY : 1.0f};
}

void ScrollView::setNormalizedPosition(Point n) {
  if (!std::isfinite(n.x) || !std::isfinite(n.y)) return;
  n.x = std::clamp(n.x, 0.0f, 1.0f);
  n.y = std::clamp(n.y, 0.0f, 1.0f);
  setPosition({n.x * lowest(0), (1 - n.y) * lowest(1)});
  // Keeps a jump made during a drag from being measured as pointer speed by the next update.
  previousPosition = position();
}

void ScrollView::update(float deltaTime) {
  // Also rejects NaN; the drag speed below divides by this value.
  if (!(deltaTime > 0)) return;
  Point p = position();
  for (int axis = 0; axis < 2; ++axis) {
    float& pos = component(p, axis);
    float& speed = component(velocity, axis);
    if (!enabled(axis)) {
      speed = 0;
      continue;
    }
    if (dragging) continue;
    const float offset = clampAxis(axis, pos) - pos;
    if (movementType == MovementType::Elastic && offset != 0) {
      pos = smoothDamp(pos, pos + offset, speed, elasticity, deltaTime);
      if (std::abs(speed) < 1) speed = 0;
    } else if (inertia) {
      // The power makes the slowdown depend on time, not frame count: two half-length frames
      // shrink the speed as much as one full frame.
      speed *= std::pow(decelerationRate, deltaTime);
      if (std::abs(speed) < 1) speed = 0;
      pos += speed * deltaTime;
    } else {
      speed = 0;
    }
    if (movementType == MovementType::Clamped && clampAxis(axis, pos) != pos) {
      pos = clampAxis(axis, pos);
      speed = 0;
    }
  }
  if (dragging && inertia) {
    for (int axis = 0; axis < 2; ++axis) {
      if (!enabled(axis)) continue;
      const float measured = (component(p, axis) - component(previousPosition, axis)) / deltaTime;
      float& speed = component(velocity, axis);
      // Follows the measured speed gradually, by a fifth of the difference in a 0.02 s frame, so
      // one jerky frame does not decide the glide after release.
      speed += (measured - speed) * std::min(1.0f, deltaTime * 10);
    }
  }
  setPosition(p);
  previousPosition = p;
}

void ScrollView::beginDrag(Point pointer) {
  dragging = true;
  dragStartPointer = pointer;
  dragStartContent = position();
  previousPosition = dragStartContent;
  velocity = {};
}

void ScrollView::drag(Point pointer) {
  if (!dragging) return;
  Point p = position();
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled(axis)) continue;
    // Measured from where the drag began, not from the current position, which may already be
    // rubber-banded; otherwise the resistance would be applied again on each move.
    const float raw =
        component(dragStartContent, axis) + component(pointer, axis) - component(dragStartPointer, axis);
    const float inside = clampAxis(axis, raw);
    float& pos = component(p, axis);
    switch (movementType) {
      case MovementType::Unrestricted:
        pos = raw;
        break;
      case MovementType::Elastic:
        pos = inside + rubberBand(raw - inside, axis == 0 ? rect.w : rect.h);
        break;
      case MovementType::Clamped:
        pos = inside;
        break;
    }
  }
  setPosition(p);
}

void ScrollView::endDrag() { dragging = false; }

void ScrollView::scroll(Point wheelDelta) {
  Point p = position();
  if (vertical) {
    p.y += wheelDelta.y * scrollSensitivity;
  } else if (horizontal) {
    p.x -= wheelDelta.y * scrollSensitivity;  // a plain wheel scrolls a horizontal list
  }
  if (horizontal) p.x -= wheelDelta.x * scrollSensitivity;
  if (movementType == MovementType::Clamped) p = {clampAxis(0, p.x), clampAxis(1, p.y)};
  setPosition(p);
  // Keeps the wheel step out of the speed measured during a drag.
  previousPosition = p;
}

void ScrollView::draw(DrawList& list, UiDrawState state) const {
  if (!visible) return;
  const Rect screen = screenRect();
  if (background.a > 0) list.add(FillRectCommand{screen, withAlpha(background, state.alpha)});
  list.add(PushClipCommand{screen});
  drawChildren(list, state);
  list.add(PopClipCommand{});
}

}  // namespace dojo::platform
