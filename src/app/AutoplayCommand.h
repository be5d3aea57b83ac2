// "downbeat autoplay": a bot plays a catalogue level headless and the results panel's numbers
// are printed, as one JSON object with --json or as a short summary. The same request with
// the same seed prints the same bytes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Subcommand.h"

namespace CLI {
class App;
}

namespace dojo::app {

struct AutoplayResults;

// Adds the "autoplay" subcommand. Its callback ends the parse by throwing CLI::RuntimeError
// with the exit code: 0 played to the results (victory or not), 1 the run failed, 2 a level
// outside the catalogue.
void addAutoplayCommand(CLI::App& app);
void addAutoplayCommand(CLI::App& app, std::ostream& out, std::ostream& err);

// The fields in this order: victory, score, finalScore, kills, misses, beats, damage,
// maxCombo, songTime (seconds, to the millisecond), expBefore, expAfter.
std::string resultsJson(const AutoplayResults& results);

// Runs "downbeat" + args (args start with "autoplay") the way the command line does.
CommandOutcome runAutoplayCommand(const std::vector<std::string>& args);

}  // namespace dojo::app
