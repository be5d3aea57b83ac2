// A perspective view from an eye point towards a target, for 3D scenery drawn into a 2D
// DrawList: world x right, y up, z away from the viewer at rest. Looking straight up or down
// (the view along the world's up axis) is defined too: the screen's up is then world +z.
#pragma once

#include <optional>

#include "platform/drawing/Vec2.h"
#include "platform/objects/Vec3.h"

namespace dojo::platform {

struct ProjectedPoint {
  Vec2 screen;              // pixels, y down
  float depth = 0;          // distance along the view direction
  float pixelsPerUnit = 0;  // size on screen of one world unit at that depth
};

struct LookAtProjection {
  Vec3 eye{0, 0, -10};
  Vec3 target;
  float fieldOfView = 60;  // vertical, degrees
  float viewportWidth = 1280;
  float viewportHeight = 720;
  float nearPlane = 0.1f;

  // Nothing for a point behind the near plane, for an eye on the target or non-finite input.
  std::optional<ProjectedPoint> project(Vec3 world) const;
};

}  // namespace dojo::platform
