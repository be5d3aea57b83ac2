// "downbeat autoplay": a bot plays a catalogue level headless and the results panel's numbers
// are printed, as one JSON object with --json or as a short summary; on request also the stage
// at chosen moments (with pictures) and the recorded sound with the fighter's actions. The
// same request with the same seed prints (and writes) the same bytes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Subcommand.h"

namespace CLI {
class App;
}

namespace dojo::app {

struct AutoplayRequest;
struct AutoplayResults;

// Adds the "autoplay" subcommand. Its callback ends the parse by throwing CLI::RuntimeError
// with the exit code: 0 played to the results (victory or not), 1 the run failed or ended
// before an --at, 2 a level outside the catalogue or --at / --screenshot / --audio that cannot
// be met (nothing is written then).
void addAutoplayCommand(CLI::App& app);
void addAutoplayCommand(CLI::App& app, std::ostream& out, std::ostream& err);

// The fields in this order: victory, score, finalScore, kills, misses, beats, damage,
// maxCombo, songTime (seconds, to the millisecond), expBefore, expAfter.
std::string resultsJson(const AutoplayResults& results);
// The results' fields, then "stage": {"moments": [...]} when the request has moments and
// "actions": [...] when it records the sound.
std::string runJson(const AutoplayRequest& request, const AutoplayResults& results);

// Runs "downbeat" + args (args start with "autoplay") the way the command line does.
CommandOutcome runAutoplayCommand(const std::vector<std::string>& args);

}  // namespace dojo::app
