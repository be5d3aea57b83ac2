#include "app/Subcommand.h"

#include <CLI/CLI.hpp>

#include <sstream>

namespace dojo::app {

CommandOutcome runSubcommand(SubcommandRegistrationTo add, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  CLI::App app{"downbeat"};
  add(app, out, err);
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them back to front
  CommandOutcome outcome;
  try {
    app.parse(reversed);
  } catch (const CLI::RuntimeError& e) {
    outcome.exitCode = e.get_exit_code();
  } catch (const CLI::CallForHelp& e) {
    outcome.exitCode = app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    app.exit(e, out, err);
    outcome.exitCode = 2;  // as the command line answers what it cannot understand
  }
  outcome.output = out.str();
  outcome.errors = err.str();
  return outcome;
}

}  // namespace dojo::app
