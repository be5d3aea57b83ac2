// "downbeat levels": the level select opened headless in the data folder: the rank and
// experience, each catalogue level with the rank it needs and whether it is locked, and the
// chosen level (the first, or --select N) with its replays and local leaderboard; with --tab
// and --screenshot also its picture. Same data, same bytes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Subcommand.h"

namespace CLI {
class App;
}

namespace dojo::app {

// Exit codes: 0 shown, 1 the screen could not open or the picture not be written, 2 a level
// number outside the catalogue (or wrong options).
void addLevelsCommand(CLI::App& app);
void addLevelsCommand(CLI::App& app, std::ostream& out, std::ostream& err);

CommandOutcome runLevelsCommand(const std::vector<std::string>& args);

}  // namespace dojo::app
