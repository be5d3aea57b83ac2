#include "app/ArenaLoader.h"

#include "combat/PlayerFighter.h"
#include "combat/Scenery.h"
#include "frontend/BattleView.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::app {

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
    // The weather is the view's screen effect; a delayed load without camera effects keeps it clear.
    if (loadOnStart && !attachCameraEffects) view->weatherShown = false;
  }
  return &scenery;
}

}  // namespace dojo::app
