// The 2D view onto the game world: where it looks, how close, how tilted, and helpers that put
// world-space shapes and sprites into a DrawList. World y points up, screen y down.
#pragma once

#include <string>

#include "platform/drawing/DrawList.h"
#include "platform/drawing/Vec2.h"

namespace dojo::platform {

class Camera {
 public:
  // The viewport is the logical screen the camera draws into, in pixels.
  Camera(float viewportWidth, float viewportHeight);

  // The world point shown at the centre of the viewport.
  Vec2 position;
  // Screen pixels per world unit.
  float zoom = 1;
  // Degrees, counter-clockwise as seen on screen.
  float rotation = 0;

  void setViewport(float width, float height);
  Vec2 viewport() const { return {viewportWidth_, viewportHeight_}; }

  Vec2 worldToScreen(Vec2 world) const;
  Vec2 screenToWorld(Vec2 screen) const;

  // World-space drawing. A rectangle is given by its centre and size; under a tilted view it is
  // drawn as a rotated quad.
  void fillRect(DrawList& list, Vec2 centre, Vec2 size, Color color) const;
  void line(DrawList& list, Vec2 from, Vec2 to, Color color, float thicknessPixels = 1) const;
  void circle(DrawList& list, Vec2 centre, float radius, Color color, bool filled = true) const;
  // rotationDegrees turns the sprite about its centre, counter-clockwise in the world.
  void sprite(DrawList& list, const std::string& path, Vec2 centre, Vec2 size, Color tint = {},
              float rotationDegrees = 0, bool flipX = false, Rect source = {}) const;

 private:
  float viewportWidth_;
  float viewportHeight_;
};

}  // namespace dojo::platform
