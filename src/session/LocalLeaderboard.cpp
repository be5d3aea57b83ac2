#include "session/LocalLeaderboard.h"

#include <algorithm>
#include <utility>

#include "platform/helpers/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/xml/Xml.h"

namespace dojo::session {
namespace {

constexpr std::string_view rootName = "items";

}  // namespace

std::string localLeaderboardKey(std::string_view levelName) { return "local_" + std::string(levelName); }

platform::Result<std::vector<LocalLeaderboardRow>> readLocalLeaderboard(
    const platform::Preferences& preferences, std::string_view levelName) {
  const std::string key = localLeaderboardKey(levelName);
  if (!preferences.hasKey(key)) return std::vector<LocalLeaderboardRow>{};
  return platform::fromXmlList<LocalLeaderboardRow>(preferences.getString(key), rootName);
}

platform::Status storeLocalScore(platform::Preferences& preferences, std::string_view levelName, int score,
                                 std::string name) {
  const std::string key = localLeaderboardKey(levelName);
  const bool existed = preferences.hasKey(key);
  auto rows = readLocalLeaderboard(preferences, levelName);
  if (!rows) {
    const std::string message = "The local leaderboard " + key + " cannot be read: " + rows.error();
    platform::log::error(message);
    return platform::Error{message};
  }
  rows->push_back({score, std::move(name)});
  std::stable_sort(
      rows->begin(), rows->end(),
      [](const LocalLeaderboardRow& a, const LocalLeaderboardRow& b) { return a.score < b.score; });
  const std::string text = platform::toXmlList(rootName, *rows, {.indent = existed});
  if (!preferences.setString(key, text)) {
    const std::string message = "The local leaderboard " + key + " could not be stored";
    platform::log::error(message);
    return platform::Error{message};
  }
  return {};
}

}  // namespace dojo::session
