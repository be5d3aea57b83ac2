// How a tool joins the downbeat command line. Each tool has one function that adds its
// subcommand to the parser, e.g. `void addCheckPngCommand(CLI::App& cli)`, listed once in
// CommandLine.cpp. The subcommand's callback runs the tool; it reports a failure by throwing
// `CLI::RuntimeError(exitCode)` (its own message already printed), and returning normally
// means exit code 0. When no subcommand is chosen the game starts.
#pragma once

namespace CLI {
class App;
}

namespace dojo::app {

using SubcommandRegistration = void (*)(CLI::App& cli);

}  // namespace dojo::app
