// One line of a local leaderboard as the results show it: the row, its place counted from the
// highest score, and whether it is the entry the run just stored.
#pragma once

#include "session/LocalLeaderboard.h"

namespace dojo::session {

struct LeaderboardPlace {
  int place = 0;  // 1: the highest score
  LocalLeaderboardRow row;
  bool isNew = false;
};

}  // namespace dojo::session
