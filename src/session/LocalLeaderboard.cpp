/*
 * Keeps one list of rows per level as XML text in the preferences and works out the lines to show
 * from it. Storing a score reads the whole list, adds the row, sorts and writes the whole text
 * back. The index it returns is in stored order, lowest first, and is what leaderboardPlaces
 * expects as newRow, although the places themselves run highest first.
 */
#include "session/LocalLeaderboard.h"

#include <algorithm>
#include <utility>

#include "platform/helpers/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/xml/Xml.h"
#include "session/LeaderboardPlace.h"

namespace dojo::session {
namespace {

constexpr std::string_view rootName = "items";

}  // namespace

std::string localLeaderboardKey(std::string_view levelName) { return "local_" + std::string(levelName); }

platform::Result<std::vector<LocalLeaderboardRow>> readLocalLeaderboard(
    const platform::Preferences& preferences, std::string_view levelName) {
  const std::string key = localLeaderboardKey(levelName);
  // An absent key is an empty board and not an error, so the first score of a level takes the same
  // path as later ones.
  if (!preferences.hasKey(key)) return std::vector<LocalLeaderboardRow>{};
  return platform::fromXmlList<LocalLeaderboardRow>(preferences.getString(key), rootName);
}

platform::Result<std::size_t> storeLocalScore(platform::Preferences& preferences, std::string_view levelName,
                                              int score, std::string name) {
  const std::string key = localLeaderboardKey(levelName);
  const bool existed = preferences.hasKey(key);
  auto rows = readLocalLeaderboard(preferences, levelName);
  // Has to return before anything is written, or a list with just the new row would replace the
  // unreadable text.
  if (!rows) {
    const std::string message = "The local leaderboard " + key + " cannot be read: " + rows.error();
    platform::log::error(message);
    return platform::Error{message};
  }
  // Stable sorting puts the new row after every row that does not score above it.
  const auto newIndex = static_cast<std::size_t>(
      std::ranges::count_if(*rows, [score](const LocalLeaderboardRow& row) { return row.score <= score; }));
  // The count above must be taken before this push, or the new row would count itself. With 10,
  // 20, 20 stored, a new 20 gets index 3, just where the stable sort leaves it.
  rows->push_back({score, std::move(name)});
  std::stable_sort(
      rows->begin(), rows->end(),
      [](const LocalLeaderboardRow& a, const LocalLeaderboardRow& b) { return a.score < b.score; });
  // A level's first list is written without indentation, later ones with it.
  const std::string text = platform::toXmlList(rootName, *rows, {.indent = existed});
  if (!preferences.setString(key, text)) {
    const std::string message = "The local leaderboard " + key + " could not be stored";
    platform::log::error(message);
    return platform::Error{message};
  }
  return newIndex;
}

std::vector<LeaderboardPlace> leaderboardPlaces(const std::vector<LocalLeaderboardRow>& stored,
                                                std::optional<std::size_t> newRow, std::size_t count) {
  // Indices are sorted instead of rows, so each place can still be compared with newRow.
  std::vector<std::size_t> order(stored.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::ranges::stable_sort(order,
                           [&](std::size_t a, std::size_t b) { return stored[a].score > stored[b].score; });
  std::vector<LeaderboardPlace> places;
  for (std::size_t at = 0; at < order.size(); ++at) {
    const bool isNew = newRow && order[at] == *newRow;
    const LeaderboardPlace place{static_cast<int>(at) + 1, stored[order[at]], isNew};
    if (places.size() < count) {
      places.push_back(place);
    } else if (isNew && count > 0) {
      // The new row keeps its real place number: with count 3 and the new row fifth, the lines are
      // 1, 2 and 5. The count check keeps back() away from an empty list.
      places.back() = place;
    }
  }
  return places;
}

}  // namespace dojo::session
