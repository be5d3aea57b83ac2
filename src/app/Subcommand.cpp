/*
 * Shared plumbing for the tool's subcommands. runSubcommand builds a fresh CLI11 app around one
 * registration, parses the arguments and returns the exit code with both streams' text. The other
 * two serve subcommands directly: one turns an escaped exception into a one-line message, the
 * other finds the data folder option.
 */
#include "app/Subcommand.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <ostream>
#include <sstream>

namespace dojo::app {

int reportEscapedException(const CLI::App& app, std::ostream& err) {
  std::string what;
  try {
    // Rethrows the exception being handled, so this may only be called from within a catch block;
    // elsewhere it would end the program.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown error";
  }
  for (char& c : what) {
    // The cast keeps UTF-8 bytes intact where char is signed and they would count as negative.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  std::string tool = "downbeat";
  if (const auto chosen = app.get_subcommands(); !chosen.empty()) tool += " " + chosen.front()->get_name();
  err << tool << ": " << what << "\n" << std::flush;
  return 2;
}

void takeDataDir(const CLI::App& tool, const CLI::Option& own, std::string& dataDir) {
  if (own.count() > 0) return;
  // Climbs to the topmost app, so nested commands find the option too.
  const CLI::App* program = &tool;
  while (program->get_parent() != nullptr) program = program->get_parent();
  if (const CLI::Option* given = program->get_option_no_throw("--data-dir");
      given != nullptr && given->count() > 0)
    dataDir = given->as<std::string>();
}

CommandOutcome runSubcommand(SubcommandRegistrationTo add, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  CLI::App app{"downbeat"};
  add(app, out, err);
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them back to front
  CommandOutcome outcome;
  try {
    // RuntimeError and CallForHelp derive from ParseError, so their handlers must stand before its
    // own.
    app.parse(reversed);
  } catch (const CLI::RuntimeError& e) {
    outcome.exitCode = e.get_exit_code();
  } catch (const CLI::CallForHelp& e) {
    outcome.exitCode = app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    app.exit(e, out, err);
    outcome.exitCode = 2;  // as the command line answers what it cannot understand
  } catch (...) {
    outcome.exitCode = reportEscapedException(app, err);
  }
  outcome.output = out.str();
  outcome.errors = err.str();
  return outcome;
}

}  // namespace dojo::app
