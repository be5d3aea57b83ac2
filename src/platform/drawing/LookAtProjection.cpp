/*
 * Turns a world point into screen pixels by building right, up and forward axes from eye and
 * target on each call, measuring the point's offset along them and dividing by its depth.
 */
#include "platform/drawing/LookAtProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dojo::platform {

namespace {

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float length(Vec3 a) { return std::sqrt(dot(a, a)); }

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

std::optional<ProjectedPoint> LookAtProjection::project(Vec3 world) const {
  if (!finite(world) || !finite(eye) || !finite(target)) return std::nullopt;
  const Vec3 view = target - eye;
  const float viewLength = length(view);
  // Written as a negated comparison so that NaN is rejected too, as is the depth test below.
  if (!(viewLength > 1e-6f)) return std::nullopt;
  const Vec3 forward = view * (1 / viewLength);
  // Screen right = up × forward; along the up axis that vanishes, so world +z stands in for up.
  Vec3 right = cross(Vec3{0, 1, 0}, forward);
  if (length(right) < 1e-4f) right = cross(Vec3{0, 0, 1}, forward);
  right = right * (1 / length(right));
  const Vec3 up = cross(forward, right);

  const Vec3 offset = world - eye;
  const float depth = dot(offset, forward);
  if (!(depth >= nearPlane)) return std::nullopt;
  const float halfAngle = std::clamp(fieldOfView, 1.0f, 179.0f) * std::numbers::pi_v<float> / 360;
  // Half the height over the tangent of half the field of view: 720 pixels at 60 degrees give 360
  // / 0.577, about 624, so at depth 10 one unit covers about 62 pixels.
  const float focal = (viewportHeight / 2) / std::tan(halfAngle);
  const float scale = focal / depth;
  return ProjectedPoint{
      {viewportWidth / 2 + dot(offset, right) * scale, viewportHeight / 2 - dot(offset, up) * scale},
      depth,
      scale};
}

}  // namespace dojo::platform
