// Draws an arena's scenery through a camera: the sky by its material, the ground receding to
// the horizon, and every prop far to near, in perspective (smaller and closer to the picture's
// centre with depth, so they pass at their own speed), fogged by depth, as filled polygons.
#pragma once

#include <functional>
#include <memory>

#include "frontend/StageDepth.h"
#include "platform/drawing/Camera.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/PixelTexture.h"

namespace dojo::combat {
class Scenery;
struct Prop;
struct PropTemplate;
struct SceneryConfig;
}  // namespace dojo::combat

namespace dojo::frontend {

// Where a point of the world at depth z lands on screen, and the scale it is drawn at there.
struct DepthPoint {
  platform::Vec2 screen;
  float scale = 1;
};
DepthPoint projectDepth(const platform::Camera& camera, const StageDepth& depth, platform::Vec3 world);

// The share of fog at depth z (0 at the fighter's plane).
float fogShare(float density, float z);

// With gradients false the sky's and the ground's gradients are left to a baked backdrop.
void drawSky(platform::DrawList& list, const platform::Camera& camera, const StageDepth& depth,
             const combat::SceneryConfig& config, float time, bool gradients = true);
// The gradients that hold still on screen, baked once: the sky down to the horizon, the ground
// from the fogged horizon to floorY, and the near floor below it. Opaque, width × height.
std::shared_ptr<const platform::PixelTexture> bakeBackdrop(const combat::SceneryConfig& config, int width,
                                                           int height, float horizonY, float floorY);
void drawProp(platform::DrawList& list, const platform::Camera& camera, const StageDepth& depth,
              const combat::SceneryConfig& config, const combat::Prop& prop);
// Sky, ground and props; with a backdrop (from bakeBackdrop) its gradients are one copy of it.
// `behindProps` draws between the sky and the props (the fight's music bars).
void drawScenery(platform::DrawList& list, const platform::Camera& camera, const StageDepth& depth,
                 const combat::Scenery& scenery, float time,
                 const std::shared_ptr<const platform::PixelTexture>& backdrop = nullptr,
                 const std::function<void(platform::DrawList&)>& behindProps = {});

}  // namespace dojo::frontend
