// The arena the player chose on the Arena screen, kept as the preference "ArenaChoice" across
// runs: one of the listed arenas, or "random" for a draw at each Quick Battle start.
#pragma once

#include <string>
#include <vector>

namespace dojo::platform {
class Preferences;
class Random;
}  // namespace dojo::platform

namespace dojo::app {

inline constexpr const char* arenaChoiceKey = "ArenaChoice";

// The stored choice when it is "random" or names a listed arena; otherwise (unset, a missing
// arena, "../x") the first arena, logged when something was stored. Empty with an empty list.
std::string storedArenaChoice(const platform::Preferences& preferences, const std::vector<std::string>& list);
// What a Quick Battle is staged in: the stored choice, "random" drawn from the list with the
// menu's own generator (the fight's is left alone).
std::string quickBattleArena(const platform::Preferences& preferences, const std::vector<std::string>& list,
                             platform::Random& menuRandom);

}  // namespace dojo::app
