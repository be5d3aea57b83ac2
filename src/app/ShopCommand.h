// "downbeat shop": the ability shop headless, on the game's data folder. Lists the points and
// every ability, unlocks one, switches one on or off, or resets them all; prints one JSON object
// with --json. Refused requests change nothing.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Subcommand.h"

namespace CLI {
class App;
}

namespace dojo::app {

// Exit codes: 0 done, 1 refused (not enough points, not in the state it needs, too many on,
// or the list could not be stored), 2 an unknown ability, a stored list that cannot be read
// (only reset replaces it) or ability data that cannot be read.
void addShopCommand(CLI::App& app);
void addShopCommand(CLI::App& app, std::ostream& out, std::ostream& err);

// Runs "downbeat" + args (args start with "shop") the way the command line does.
CommandOutcome runShopCommand(const std::vector<std::string>& args);

}  // namespace dojo::app
