// "downbeat library": the player's custom-track library from the command line. `list` prints
// the stored tracks sorted by file name, each marked when its music file is missing, and how
// many record files could not be read.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Subcommand.h"

namespace CLI {
class App;
}

namespace dojo::app {

// Exit codes of list: 0 listed (unreadable records are counted, not failures), 2 the library
// folder exists but cannot be listed.
void addLibraryCommand(CLI::App& app);
void addLibraryCommand(CLI::App& app, std::ostream& out, std::ostream& err);

// Runs "downbeat" + args (args start with "library") the way the command line does.
CommandOutcome runLibraryCommand(const std::vector<std::string>& args);

}  // namespace dojo::app
