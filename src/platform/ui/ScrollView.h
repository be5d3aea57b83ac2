// A viewport over a larger content element, moved by dragging, the wheel or its velocity.
// Elastic movement lets the content overshoot and springs it back; clamped movement never
// leaves the bounds. Normalized positions run 0..1: horizontal 0 at the left edge, vertical
// 1 at the top (as players and the stored list positions expect).
#pragma once

#include "platform/ui/UiElement.h"

namespace dojo::platform {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public UiElement {
 public:
  explicit ScrollView(Rect rectInParent = {});

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the spring takes to settle back
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the velocity left after one second
  float scrollSensitivity = 30;     // pixels per wheel step
  Point velocity;                   // content pixels per second
  Color background{0, 0, 0, 0};

  // The moving element; put the list under it and give it its full size.
  UiElement& content() { return *contentElement; }
  const UiElement& content() const { return *contentElement; }

  Point normalizedPosition() const;
  // Values are clamped to 0..1.
  void setNormalizedPosition(Point position);
  void stopMovement() { velocity = {}; }

  // Advances springs and inertia; the canvas calls it once per frame.
  void update(float deltaTime);
  void beginDrag(Point pointer);
  void drag(Point pointer);
  void endDrag();
  bool isDragging() const { return dragging; }
  void scroll(Point wheelDelta);

  void draw(DrawList& list, UiDrawState state) const override;
  bool clipsChildren() const override { return true; }

 private:
  float lowest(int axis) const;
  float clampAxis(int axis, float position) const;
  bool enabled(int axis) const { return axis == 0 ? horizontal : vertical; }
  Point position() const { return {contentElement->rect.x, contentElement->rect.y}; }
  void setPosition(Point p);

  UiElement* contentElement = nullptr;
  bool dragging = false;
  Point dragStartPointer, dragStartContent, previousPosition;
};

}  // namespace dojo::platform
