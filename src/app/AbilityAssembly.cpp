/*
 * Creates the run's ability manager on the first request, filled from the scene data, and gives
 * back the existing one after that.
 */
#include "app/AbilityAssembly.h"

#include "app/AbilitySceneData.h"
#include "combat/AbilityManager.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::app {

void configureAbilities(combat::AbilityManager& manager, const AbilitySceneData& data) {
  manager.maxActive = data.maxActive;
  manager.abilities = data.abilities;
}

combat::AbilityManager* ensureAbilityManager(platform::Scene& scene, platform::Preferences& preferences,
                                             const platform::Resources& resources) {
  // Returns before the data is read, so an existing manager keeps the definitions it has.
  if (auto* manager = combat::AbilityManager::instance()) return manager;
  auto data = loadAbilitySceneData(resources);
  // Nothing has been created at this point, so a failed read leaves no empty manager behind.
  if (!data) {
    platform::log::error("No abilities in this run: " + data.error());
    return nullptr;
  }
  auto& manager = scene.createObject("Abilities").addComponent<combat::AbilityManager>(preferences);
  configureAbilities(manager, *data);
  manager.storeNewListIfMissing();
  return &manager;
}

}  // namespace dojo::app
