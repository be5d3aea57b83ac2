/*
 * Turns the stored arena preference into something that can be staged: storedArenaChoice settles
 * the stored text against the list, and quickBattleArena passes it on or replaces "random" by a
 * draw.
 */
#include "app/ArenaPreference.h"

#include <algorithm>

#include "app/ArenaList.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/storage/Preferences.h"

namespace dojo::app {

std::string storedArenaChoice(const platform::Preferences& preferences,
                              const std::vector<std::string>& list) {
  if (list.empty()) return {};
  const std::string stored = preferences.getString(arenaChoiceKey);
  if (stored == randomArena || std::ranges::find(list, stored) != list.end()) return stored;
  if (!stored.empty())
    platform::log::warning(std::string(arenaChoiceKey) + " names no listed arena (\"" + stored +
                           "\"): the first, " + list.front());
  return list.front();
}

std::string quickBattleArena(const platform::Preferences& preferences, const std::vector<std::string>& list,
                             platform::Random& menuRandom) {
  const std::string choice = storedArenaChoice(preferences, list);
  // The size test keeps the draw below from ever seeing an empty range.
  if (choice != randomArena || list.empty()) return choice;
  // With three arenas the draw picks index 0, 1 or 2.
  return list[static_cast<std::size_t>(menuRandom.rangeExclusive(0, static_cast<int>(list.size())))];
}

}  // namespace dojo::app
