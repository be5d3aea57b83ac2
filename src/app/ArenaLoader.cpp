#include "app/ArenaLoader.h"

#include "combat/PlayerFighter.h"
#include "combat/Scenery.h"
#include "frontend/BattleView.h"
#include "frontend/ScreenEffect.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::app {

namespace {

// The arena's camera effect on the song's clock, drawn by the battle view under its interface.
void attachScreenEffect(platform::Object& on, const combat::Scenery& scenery,
                        const frontend::BattleView& view) {
  auto& effect = on.addComponent<frontend::ScreenEffect>(
      scenery.config().cameraEffect, view.layout().screenWidth, view.layout().screenHeight);
  effect.onSongClock = true;
  effect.drawsItself = false;
  effect.flashes = view.flashes;
}

}  // namespace

void ArenaLoader::start() {
  if (loadOnStart) load();
}

combat::Scenery* ArenaLoader::load() {
  if (loaded_ || !arenaTemplate) return nullptr;
  loaded_ = true;
  platform::Object& arena = object().scene().createObject("StageEffects");
  if (view != nullptr) arena.transform().localPosition = view->depth.origin;
  auto& scenery = arena.addComponent<combat::Scenery>(arenaTemplate->scenery, seed);
  scenery.arenaPath = arenaTemplate->path;
  if (fighter != nullptr) fighter->resetStageEffects = [&scenery] { scenery.reset(); };
  if (view != nullptr) {
    view->scenery = &scenery;
    // One copy of the camera effect with the stage effects (the view's without cameras), and one
    // on each of the rig's cameras, unless a delayed load leaves them clear.
    attachScreenEffect(arena, scenery, *view);
    platform::Object* cameras = object().scene().find("Cameras");
    if (cameras != nullptr && (!loadOnStart || attachCameraEffects)) {
      for (std::size_t i = 0; i < cameras->childCount(); ++i)
        attachScreenEffect(cameras->child(i), scenery, *view);
    }
  }
  return &scenery;
}

}  // namespace dojo::app
