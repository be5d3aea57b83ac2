// Puts the run's ability manager in place: made once per run with the definitions of
// data/scenes/Abilities.json (a first start stores a new ability list), kept across scenes.
// Main thread.
#pragma once

#include "platform/helpers/Result.h"

namespace dojo::platform {
class Preferences;
class Resources;
class Scene;
}  // namespace dojo::platform

namespace dojo::combat {
class AbilityManager;
}

namespace dojo::app {

struct AbilitySceneData;

// The run's manager, made in `scene` when there is none yet; none (logged) when the scene data
// cannot be read, and the game goes on without abilities.
combat::AbilityManager* ensureAbilityManager(platform::Scene& scene, platform::Preferences& preferences,
                                             const platform::Resources& resources);
// Hands the definitions to a manager.
void configureAbilities(combat::AbilityManager& manager, const AbilitySceneData& data);

}  // namespace dojo::app
