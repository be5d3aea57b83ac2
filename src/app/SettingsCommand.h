// "downbeat settings": the player's settings from the command line, through the same rules as
// the settings screen. `list` and `get KEY` print values (the default when nothing is stored),
// `set KEY VALUE` stores that key alone when the screen could have (a key name taken from another
// slot leaves "None" there), `reset` restores the screen's defaults and keeps calibration and
// progress.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Subcommand.h"

namespace CLI {
class App;
}

namespace dojo::app {

// Exit codes: 0 done, 1 the preferences could not be written, 2 an unknown key or a value the
// screen would not store (nothing stored).
void addSettingsCommand(CLI::App& app);
void addSettingsCommand(CLI::App& app, std::ostream& out, std::ostream& err);

// Runs "downbeat" + args (args start with "settings") the way the command line does.
CommandOutcome runSettingsCommand(const std::vector<std::string>& args);

}  // namespace dojo::app
