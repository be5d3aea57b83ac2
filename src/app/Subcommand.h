// How a tool joins the downbeat command line. Each tool has one function that adds its
// subcommand to the parser, e.g. `void addCheckPngCommand(CLI::App& cli)`, listed once in
// CommandLine.cpp. The subcommand's callback runs the tool; it reports a failure by throwing
// `CLI::RuntimeError(exitCode)` (its own message already printed), and returning normally
// means exit code 0. When no subcommand is chosen the game starts.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace dojo::app {

using SubcommandRegistration = void (*)(CLI::App& cli);
// The same, printing to the given streams instead of stdout and stderr (for tests).
using SubcommandRegistrationTo = void (*)(CLI::App& cli, std::ostream& out, std::ostream& err);

struct CommandOutcome {
  int exitCode = 0;
  std::string output;  // what went to stdout
  std::string errors;  // what went to stderr
};

// What escapes a tool besides its CLI::RuntimeError (any exception: a bug, a library's refusal)
// becomes one line "downbeat <tool>: <what>" on `err`, control characters shown as spaces, and
// exit code 2, for the command line and runSubcommand alike, never an abort. Call it only from
// inside a catch block.
int reportEscapedException(const CLI::App& app, std::ostream& err);

// A tool's data folder: its own --data-dir when given (`own`), else the program's, which may stand
// before the tool's name ("downbeat --data-dir D library list"); `dataDir` is left as it is
// when neither is given.
void takeDataDir(const CLI::App& tool, const CLI::Option& own, std::string& dataDir);

// Parses args (without the program name) with only this tool added and returns what it
// printed and its exit code, as the program would answer (2 for arguments it cannot understand).
CommandOutcome runSubcommand(SubcommandRegistrationTo add, const std::vector<std::string>& args);

}  // namespace dojo::app
