// `downbeat icon [--png FILE] [--svg FILE] [--size N]`: draws the game's desktop icon with the
// game's own figure and writes it as PNG (the software renderer) and or as SVG (the same shapes).
// The build makes the installed PNG with it; scripts/make-icon.sh rewrites the committed SVG.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Subcommand.h"

namespace CLI {
class App;
}

namespace dojo::app {

// Exit codes: 0 written; 2 nothing asked for, a missing folder or a folder in the way (checked
// before anything is written); 1 drawing or writing failed.
void addIconCommand(CLI::App& cli);
void addIconCommand(CLI::App& cli, std::ostream& out, std::ostream& err);

// Runs "downbeat" + args (args start with "icon") the way the command line does.
CommandOutcome runIconCommand(const std::vector<std::string>& args);

}  // namespace dojo::app
