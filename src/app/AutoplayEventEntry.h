// An autoplayed event's entry into its leaderboard, as the results' submission made it.
#pragma once

#include <string>

namespace dojo::app {

struct AutoplayEventEntry {
  std::string event;
  std::string leaderboardName;
  bool submitted = false;  // a score of 1 or more was entered
  std::string detail;      // "<song> <m:ss> (<difficulty>)"; empty when nothing was attached
};

}  // namespace dojo::app
