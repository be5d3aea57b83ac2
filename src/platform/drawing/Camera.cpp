/*
 * Converts between world units and viewport pixels, and appends world-space shapes to a DrawList
 * as pixel commands. Points pass through worldToScreen: offset from the camera position, scale,
 * turn, then flip y about the viewport centre; screenToWorld undoes these steps in reverse. Sizes
 * and radii are scaled by zoom, while line thickness is already in pixels.
 */
#include "platform/drawing/Camera.h"

#include <cmath>
#include <numbers>

namespace dojo::platform {

namespace {

constexpr float degreesToRadians = std::numbers::pi_v<float> / 180.0f;

// Turns v counter-clockwise in a y-up plane.
Vec2 rotated(Vec2 v, float degrees) {
  float c = std::cos(degrees * degreesToRadians);
  float s = std::sin(degrees * degreesToRadians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Camera::Camera(float viewportWidth, float viewportHeight)
    : viewportWidth_(viewportWidth), viewportHeight_(viewportHeight) {}

void Camera::setViewport(float width, float height) {
  viewportWidth_ = width;
  viewportHeight_ = height;
}

Vec2 Camera::worldToScreen(Vec2 world) const {
  // With position (10, 5), zoom 2, no rotation and an 800 × 600 viewport, world (13, 6) becomes
  // view (6, 2) and screen (406, 298).
  Vec2 view = rotated((world - position) * zoom, rotation);
  return {viewportWidth_ * 0.5f + view.x, viewportHeight_ * 0.5f - view.y};
}

Vec2 Camera::screenToWorld(Vec2 screen) const {
  Vec2 view{screen.x - viewportWidth_ * 0.5f, viewportHeight_ * 0.5f - screen.y};
  // At zoom 0 the whole world falls on one point, so there is no inverse to compute.
  if (zoom == 0) return position;
  return position + rotated(view, -rotation) * (1.0f / zoom);
}

void Camera::fillRect(DrawList& list, Vec2 centre, Vec2 size, Color color) const {
  Vec2 c = worldToScreen(centre);
  float w = size.x * zoom;
  float h = size.y * zoom;
  float tilt = rotation;
  if (tilt == 0) {
    list.add(FillRectCommand{{c.x - w * 0.5f, c.y - h * 0.5f, w, h}, color});
    return;
  }
  // A thick line through the centre is exactly the turned rectangle.
  Vec2 half = rotated({w * 0.5f, 0}, tilt);
  // half is y-up, hence the opposite signs on y: at 90 degrees and w = 20 it is (0, 10), and the
  // line runs from c.y + 10 up to c.y - 10.
  list.add(LineCommand{c.x - half.x, c.y + half.y, c.x + half.x, c.y - half.y, color, h});
}

void Camera::line(DrawList& list, Vec2 from, Vec2 to, Color color, float thicknessPixels) const {
  Vec2 a = worldToScreen(from);
  Vec2 b = worldToScreen(to);
  list.add(LineCommand{a.x, a.y, b.x, b.y, color, thicknessPixels});
}

void Camera::circle(DrawList& list, Vec2 centre, float radius, Color color, bool filled) const {
  Vec2 c = worldToScreen(centre);
  list.add(CircleCommand{c.x, c.y, radius * zoom, color, filled});
}

void Camera::sprite(DrawList& list, const std::string& path, Vec2 centre, Vec2 size, Color tint,
                    float rotationDegrees, bool flipX, Rect source) const {
  Vec2 c = worldToScreen(centre);
  float w = size.x * zoom;
  float h = size.y * zoom;
  // Sprite commands turn clockwise on screen.
  list.add(SpriteCommand{
      path, source, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, -(rotationDegrees + rotation), tint, flipX});
}

}  // namespace dojo::platform
