/*
 * Sets up what the fight is seen through and staged in: a rig of switchable cameras, and the arena
 * with its scenery. Both functions write into the same BattleView, one its current camera, the
 * other its depth and flashes. The game session is looked up through its static instance, and both
 * cope with there being none.
 */
#include "app/BattleStage.h"

#include <string>

#include "app/ArenaList.h"
#include "app/ArenaLoader.h"
#include "app/BattleScene.h"
#include "app/BattleSceneData.h"
#include "combat/PlayerFighter.h"
#include "combat/Scenery.h"
#include "frontend/BattleCamera.h"
#include "frontend/BattleView.h"
#include "frontend/CameraRig.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "session/GameSession.h"

namespace dojo::app {

void assembleCameraRig(platform::Scene& scene, BattleServices& services, const BattleSceneData& data,
                       frontend::BattleView& view) {
  platform::Object& cameras = scene.createObject("Cameras");
  auto& rig = cameras.addComponent<frontend::CameraRig>(&services.input);
  for (const frontend::RigCamera& entry : data.view.rig) {
    frontend::BattleViewLayout layout = data.view;
    layout.zoom = entry.zoom;
    layout.cameraFollowRate = entry.followRate;
    layout.cameraBand = entry.band;
    platform::Object& object = cameras.createChild(entry.name);
    object.addComponent<frontend::BattleCamera>(layout);
    // The list is still empty only on the first pass, so the first camera in the data starts
    // active and the others start switched off.
    object.setActive(rig.cameras.empty());
    rig.cameras.push_back(&object);
  }
  view.camera = rig.activeCamera();
  // The view is captured by reference and must outlive the rig's use of this callback. The
  // starting camera is set by hand above, as the callback is installed after it was chosen.
  rig.onSwitch = [&view](const frontend::BattleCamera* camera) { view.camera = camera; };
  rig.boundToAction = [](platform::KeyCode key) {
    const session::GameSession* game = session::GameSession::instance();
    if (game == nullptr) return false;
    for (platform::KeyCode bound :
         {game->leftKey, game->rightKey, game->upKey, game->downKey, game->pauseKey, game->restartKey}) {
      if (bound == key) return true;
    }
    return false;
  };
}

// Needs an object named "Stage" in the scene already. Returns null when no arena could be chosen
// or that object is absent; depth and flashes are set even then.
combat::Scenery* assembleArena(platform::Scene& scene, BattleServices& services, frontend::BattleView& view,
                               combat::PlayerFighter& fighter) {
  view.depth = view.layout().depth;
  // Only the exact text "false" turns flashes off; an unset preference leaves them on.
  view.flashes = services.preferences.getString(stageFlashesKey, "true") != "false";
  const platform::Resources& resources =
      services.resources != nullptr ? *services.resources : platform::Resources::shared();
  const session::GameSession* game = session::GameSession::instance();
  // The stage's own generator: the arena draw, the props and the weather never touch the fight's.
  platform::Random stageRandom(services.stageSeed ^ 0x5CE9E57A6Eull);
  auto arena = chooseArena(resources, game != nullptr ? game->arenaName : std::string{},
                           loadArenaList(resources), stageRandom, services.arenaFilesToo);
  if (!arena) return nullptr;
  platform::Object* stage = scene.find("Stage");
  if (stage == nullptr) return nullptr;
  auto& loader = stage->addComponent<ArenaLoader>();
  loader.fighter = &fighter;
  loader.view = &view;
  loader.arenaTemplate = std::move(arena);
  loader.seed = stageRandom.nextBits();
  return loader.load();
}

}  // namespace dojo::app
