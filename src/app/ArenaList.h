// The arenas the game offers, in the order the Arena screen lists them (the "arenas" of
// data/scenes/Arena.json); the first is the one a fight falls back to. And which arena a fight
// is staged in: the one asked for when it loads, else the first (logged), none when that fails
// too (the plain stage, logged).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/SceneryConfig.h"
#include "frontend/BarLook.h"

namespace dojo::platform {
class Random;
class Resources;
}  // namespace dojo::platform

namespace dojo::app {

// The word that asks for a uniformly drawn arena instead of a named one.
inline constexpr std::string_view randomArena = "random";

// Logged and empty when the list cannot be read.
std::vector<std::string> loadArenaList(const platform::Resources& resources);

struct ChosenArena {
  std::string path;  // the resource path it was read from
  combat::SceneryConfig scenery;
  frontend::BarLook bars;  // the fight's music bars
};

// "random" draws from the list with `random`. With filesToo (the command line's choice, never a
// stored one) a path naming an existing file is read as that file.
std::optional<ChosenArena> chooseArena(const platform::Resources& resources, std::string_view requested,
                                       const std::vector<std::string>& list, platform::Random& random,
                                       bool filesToo = false);

}  // namespace dojo::app
