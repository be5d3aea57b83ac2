// What the level select shows, as hooks the scene assembly binds to its controls (an absent
// one is skipped), so the screen's logic runs headless and in tests without any.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/ReplayEntry.h"
#include "platform/helpers/Reason.h"
#include "session/Difficulty.h"
#include "session/LeaderboardPlace.h"
#include "session/LevelCatalog.h"
#include "session/Rank.h"

namespace dojo::content {

struct LevelSelectView {
  // The rank header: the rank held and the progress within it (0 of 0 at the top rank).
  std::function<void(int rank, const session::RankProgress& progress)> showRank;
  // A level button's lock, after the rank header was refreshed.
  std::function<void(std::size_t level, bool locked)> showLocked;
  // The chosen level's button (none: no level chosen), name, description and tempo.
  std::function<void(std::size_t level, const session::CatalogLevel&)> showSelected;
  // The chosen level's local leaderboard; none: the level has no leaderboard, hide the panel.
  std::function<void(std::optional<std::vector<session::LeaderboardPlace>> places)> showLeaderboard;
  // The replay list of the chosen level, and which of them is chosen (none: Play is off).
  std::function<void(const std::vector<ReplayEntry>& replays, std::optional<std::size_t> chosen)> showReplays;
  std::function<void(int page)> showTab;  // 1, 2 or 3
  // The difficulty selector: set it, and read what it shows.
  std::function<void(session::Difficulty)> setDifficulty;
  std::function<session::Difficulty()> difficulty;
  std::function<void()> showLoading;
  // Why a level, a replay or a screen did not open.
  std::function<void(const platform::Reason& reason)> showProblem;
};

}  // namespace dojo::content
