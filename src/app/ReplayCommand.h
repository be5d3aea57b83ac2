// "downbeat replay FILE": plays a saved replay headless, as the replay list's play button
// would, and prints the results panel's numbers (autoplay's keys with --json). The same file
// and seed print the same bytes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Subcommand.h"

namespace CLI {
class App;
}

namespace dojo::app {

// Exit codes: 0 played to the results, 1 the run failed, 2 FILE is no readable replay of a
// catalogue level (or the options are wrong).
void addReplayCommand(CLI::App& app);
void addReplayCommand(CLI::App& app, std::ostream& out, std::ostream& err);

CommandOutcome runReplayCommand(const std::vector<std::string>& args);

}  // namespace dojo::app
