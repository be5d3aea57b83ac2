// "downbeat events": the tournament feed from the command line. `list` downloads the events as
// the main menu does (the list, each event's three files, the finished events) from the server
// stored as "tournamentServer" (`--url B` stores a new one first), falling back on the cached
// feed, and prints what the player would see: each event with its eligibility for the stored
// rank, the seconds left and the first countdown text; what was skipped and why; the finished
// events newly announced. `--now UNIX` fixes the server time.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Subcommand.h"

namespace CLI {
class App;
}

namespace dojo::app {

// Exit codes of list: 0 listed (from the server or the cache), 2 neither gave a list or the
// server address is not http or https.
void addEventsCommand(CLI::App& app);
void addEventsCommand(CLI::App& app, std::ostream& out, std::ostream& err);

CommandOutcome runEventsCommand(const std::vector<std::string>& args);

}  // namespace dojo::app
