// A catalogue level's local leaderboard: every confirmed entry, lowest score first, kept as
// XML text in the stored preferences under "local_" + the level name. Main thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/helpers/Result.h"

namespace dojo::platform {
class Preferences;
}

namespace dojo::session {

struct LocalLeaderboardRow {
  static constexpr std::string_view xmlName = "LocalLeaderboardRow";
  int score = 0;
  std::string name;

  static void fields(auto& self, auto& v) {
    v.attribute("score", self.score);
    v.attribute("name", self.name);
  }
  friend bool operator==(const LocalLeaderboardRow&, const LocalLeaderboardRow&) = default;
};

std::string localLeaderboardKey(std::string_view levelName);

// The stored rows in stored order; none when the key is absent; an error when its text is
// not a list of rows.
platform::Result<std::vector<LocalLeaderboardRow>> readLocalLeaderboard(
    const platform::Preferences& preferences, std::string_view levelName);

// Adds the row and stores the list sorted by score, lowest first (rows of equal score keep
// their order, so the new row comes last among its equals). The first row of a level creates
// the key. Gives the new row's index in the stored list. A stored text that cannot be read, or
// a list that cannot be stored, fails (logged) and leaves the stored text as it was.
platform::Result<std::size_t> storeLocalScore(platform::Preferences& preferences, std::string_view levelName,
                                              int score, std::string name);

struct LeaderboardPlace;

// At most `count` of the stored rows, highest first (equal scores in stored order, the older
// first). The new row (by its stored index) is always among them: when it places lower than
// the first `count`, it takes the last line.
std::vector<LeaderboardPlace> leaderboardPlaces(const std::vector<LocalLeaderboardRow>& stored,
                                                std::optional<std::size_t> newRow, std::size_t count);

}  // namespace dojo::session
