/*
 * Builds the stage view from the layout, then moves its x after the fighter late in each frame.
 * follow either cuts to the fighter or takes a spring step and clamps it to the band. Position and
 * velocity carry over between steps, so a cut or a clamp rewrites both.
 */
#include "frontend/BattleCamera.h"

#include <cmath>

#include "combat/FighterTarget.h"
#include "platform/objects/Time.h"

namespace dojo::frontend {

platform::Camera stageCamera(const BattleViewLayout& layout) {
  platform::Camera camera(layout.screenWidth, layout.screenHeight);
  camera.zoom = layout.zoom;
  // A floor 240 pixels below the centre at zoom 2 puts the camera at y 120.
  camera.position = {0, layout.zoom > 0 ? (layout.floorScreenY - layout.screenHeight / 2) / layout.zoom : 0};
  return camera;
}

BattleCamera::BattleCamera(const BattleViewLayout& layout)
    : camera_(stageCamera(layout)),
      rate_(layout.cameraFollowRate),
      halfBand_(layout.zoom > 0 ? 0.5f * layout.cameraBand * layout.screenWidth / layout.zoom : 0),
      cutWidth_(layout.zoom > 0 ? layout.screenWidth / layout.zoom : 0) {}

void BattleCamera::lateUpdate() {
  const combat::FighterTarget* fighter = combat::FighterTarget::instance();
  if (fighter != nullptr) follow(fighter->currentX(), static_cast<float>(time().deltaTime()));
}

void BattleCamera::follow(float fighterX, float dt) {
  float& x = camera_.position.x;
  if (!placed_ || std::fabs(fighterX - x) > cutWidth_) {
    x = fighterX;
    velocity_ = 0;
    placed_ = true;
    return;
  }
  // Also turns away a NaN dt, and keeps the division by dt below from meeting zero.
  if (!(dt > 0)) return;
  // The spring's exact step for a target that holds still over dt: stable at any frame time.
  const float before = x;
  const float offset = x - fighterX;
  const float decay = std::exp(-rate_ * dt);
  const float drift = velocity_ + rate_ * offset;
  x = fighterX + (offset + drift * dt) * decay;
  velocity_ = (velocity_ - rate_ * drift * dt) * decay;
  // Held at the band's edge, the camera moves with the fighter.
  if (x < fighterX - halfBand_ || x > fighterX + halfBand_) {
    x = x < fighterX ? fighterX - halfBand_ : fighterX + halfBand_;
    // The speed the camera really moved at, so the spring carries on from it.
    velocity_ = (x - before) / dt;
  }
}

}  // namespace dojo::frontend
