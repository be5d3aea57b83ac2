// "downbeat levelset": the level designer's tools for enemy sets and chunk sets — write the
// authoring templates, and check a set for what the spawner would silently skip.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Subcommand.h"

namespace CLI {
class App;
}

namespace dojo::app {

// Adds the "levelset" subcommand. Its callback runs the tool and ends the parse by throwing
// CLI::RuntimeError carrying the exit code (0 also), which CLI::App::exit turns into that code
// without printing. Exit codes: check — 0 no problems, 1 problems, 2 a file cannot be read or
// is no set; template — 0 written, 2 not written.
void addLevelSetCommand(CLI::App& app);
void addLevelSetCommand(CLI::App& app, std::ostream& out, std::ostream& err);

// Runs "downbeat" + args (args start with "levelset") the way the command line does.
CommandOutcome runLevelSetCommand(const std::vector<std::string>& args);

}  // namespace dojo::app
