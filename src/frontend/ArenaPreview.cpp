/*
 * Runs a clock on unscaled time and draws the scenery at that clock's seconds. update passes the
 * scenery's effect to the screen effect, which draw then lays over the scenery and under the dark
 * sheet.
 */
#include "frontend/ArenaPreview.h"

#include <algorithm>
#include <cmath>

#include "combat/Scenery.h"
#include "frontend/SceneryDrawing.h"
#include "frontend/ScreenEffect.h"
#include "platform/objects/Time.h"

namespace dojo::frontend {

ArenaPreview::ArenaPreview(platform::Camera camera, StageDepth depth, float bpm)
    : camera_(camera), depth_(depth), beatSeconds_(bpm > 0 ? 60.0f / bpm : 0.5f) {
  drawOrder = -50;
}

// At 120 bpm a beat lasts 0.5 s: the value falls from 1 to 0 over 0.425 s, then climbs back in the
// last 0.075 s.
float ArenaPreview::pulse() const {
  const float phase = static_cast<float>(std::fmod(clock_, static_cast<double>(beatSeconds_))) / beatSeconds_;
  return phase < 0.85f ? 1 - phase / 0.85f : (phase - 0.85f) / 0.15f;
}

void ArenaPreview::update() {
  const float dt = static_cast<float>(time().unscaledDeltaTime());
  clock_ += dt;
  if (screenEffect == nullptr) return;
  screenEffect->effect = scenery != nullptr ? scenery->config().cameraEffect : combat::CameraEffect::None;
  screenEffect->flashes = flashes;
}

void ArenaPreview::draw(platform::DrawList& list) const {
  if (scenery == nullptr) return;
  drawScenery(list, camera_, depth_, *scenery, static_cast<float>(clock_));
  if (screenEffect != nullptr) screenEffect->drawOver(list);
  // The menu reads over a darkened stage.
  list.add(platform::FillRectCommand{{0, 0, camera_.viewport().x, camera_.viewport().y}, {0, 0, 0, 110}});
}

}  // namespace dojo::frontend
