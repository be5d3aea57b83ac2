// The battle's stage around the fight: the camera rig under "Cameras" (one battle camera per
// rig entry of the scene data, the digits switching them unless bound to an action) and the
// arena the game session names, loaded under "StageEffects" as the fighter's stage effects and
// drawn by the battle view. Nothing here changes the fight: the scenery draws from a generator
// seeded by the run's seed, never from the shared one.
#pragma once

#include <cstdint>

namespace dojo::platform {
class Scene;
}
namespace dojo::combat {
class PlayerFighter;
class Scenery;
}  // namespace dojo::combat
namespace dojo::frontend {
class BattleView;
}

namespace dojo::app {

struct BattleServices;
struct BattleSceneData;

// The preference that keeps lightning and full-screen flashes off ("false"); anything else: on.
inline constexpr const char* stageFlashesKey = "StageFlashes";

void assembleCameraRig(platform::Scene& scene, BattleServices& services, const BattleSceneData& data,
                       frontend::BattleView& view);
// Through an ArenaLoader on "Stage", at once; null when no arena could be read (the plain stage,
// logged).
combat::Scenery* assembleArena(platform::Scene& scene, BattleServices& services, frontend::BattleView& view,
                               combat::PlayerFighter& fighter);

}  // namespace dojo::app
