/*
 * Checks an arena argument before a bot's run and reads back what the scene was staged with. The
 * check loads the arena and drops the result; the two reading functions look up the active scene's
 * "StageEffects" anew on each call, so they hold no pointer across scene changes.
 */
#include "app/AutoplayArena.h"

#include <filesystem>
#include <system_error>

#include "app/ArenaFile.h"
#include "app/ArenaList.h"
#include "combat/Scenery.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Resources.h"

namespace dojo::app {

namespace {

const combat::Scenery* sceneryOf(platform::Engine& engine) {
  const platform::Object* object = engine.scenes().activeScene().find("StageEffects");
  return object != nullptr ? object->getComponent<combat::Scenery>() : nullptr;
}

}  // namespace

std::optional<std::string> arenaProblem(const std::string& arena) {
  if (arena.empty() || arena == randomArena) return std::nullopt;
  // With an error code the test does not throw: a path that cannot be examined counts as no file
  // and is tried as a resource.
  std::error_code error;
  const ArenaFile file = std::filesystem::is_regular_file(arena, error)
                             ? readArenaFile(arena)
                             : loadArenaResource(platform::Resources::shared(), arena);
  if (file.ok()) return std::nullopt;
  // Only the first problem is told, so a file that is not ok must carry at least one.
  return "--arena " + arena + " cannot stage the run: " + file.problems.front();
}

std::string stagedArena(platform::Engine& engine) {
  const combat::Scenery* scenery = sceneryOf(engine);
  return scenery != nullptr ? scenery->arenaPath : std::string();
}

AutoplayMoment arenaMoment(platform::Engine& engine) {
  AutoplayMoment moment;
  const combat::Scenery* scenery = sceneryOf(engine);
  if (scenery == nullptr) return moment;
  for (const combat::PropBand& band : scenery->bands()) {
    moment.bands.push_back({band.settings().period, static_cast<int>(band.props().size()), band.shifts(),
                            band.minX(), band.maxX()});
  }
  moment.beatOscillators = scenery->readyBeatOscillators();
  moment.timeOscillators = scenery->readyTimeOscillators();
  return moment;
}

}  // namespace dojo::app
