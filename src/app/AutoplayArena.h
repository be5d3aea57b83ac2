// What a bot's run notes of its arena: the arena asked for checked before the run (an unknown
// one is a request that cannot be met), the arena the scene was staged in, and its bands and
// ready oscillators at a moment.
#pragma once

#include <optional>
#include <string>

#include "app/AutoplayMoment.h"

namespace dojo::platform {
class Engine;
}

namespace dojo::app {

// Why `arena` cannot stage a run; none for empty, "random", a listed resource or a sound file.
std::optional<std::string> arenaProblem(const std::string& arena);
// The arena path of the active scene's "StageEffects"; empty without one.
std::string stagedArena(platform::Engine& engine);
// Only the bands and oscillator counts of the returned moment are filled.
AutoplayMoment arenaMoment(platform::Engine& engine);

}  // namespace dojo::app
