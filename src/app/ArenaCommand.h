// `downbeat arena check FILE [--json]`: reads an arena file as the game does and lists its
// bands; every problem is printed with the file and the field (exit 1), a file that cannot be
// read at all says why (exit 2).
#pragma once

#include <string>
#include <vector>

#include "app/Subcommand.h"

namespace dojo::app {

void addArenaCommand(CLI::App& cli);
void addArenaCommand(CLI::App& cli, std::ostream& out, std::ostream& err);
CommandOutcome runArenaCommand(const std::vector<std::string>& args);

}  // namespace dojo::app
