/*
 * Adds the replay subcommand to a CLI11 app and runs it. Parsing fills a shared options record;
 * the callback hands it to play, which reads the replay, turns the options into an autoplay
 * request and prints the outcome. Results go to out, errors and timings to err, so out can be
 * piped or compared. The exit code leaves the callback as an exception.
 */
#include "app/ReplayCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

#include "app/AutoplayCommand.h"
#include "app/AutoplayRun.h"
#include "content/ReplayStore.h"
#include "platform/helpers/EnumNames.h"
#include "platform/helpers/TerminalText.h"

namespace dojo::app {

namespace {

// CLI11 writes the parsed values straight into these fields, so the initial values are what an
// omitted option means. The speed stays text: it is checked by spelling and printed back as typed,
// "0.5" as "0.5x".
struct ReplayOptions {
  std::string file;
  std::string speed = "1";
  std::string dataDir;
  std::uint32_t seed = 1;
  std::vector<double> at;
  std::vector<std::string> screenshots;
  bool json = false;
  bool timings = false;
};

// Returns the process's exit code: 2 when the file cannot be read as a replay, the run's own code
// when it ends without results, 0 otherwise. A defeat is a result too, so it also gives 0.
int play(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
  auto record = content::ReplayStore::readReplay(options.file);
  if (!record) {
    err << "downbeat replay: " << platform::terminalSafe(record.error()) << "\n";
    return 2;
  }
  AutoplayRequest request;
  request.replay = std::make_shared<const content::ReplayRecord>(std::move(*record));
  // The option's check lets only "0.5", "1" and "2" through and the default is "1", so stof has a
  // number to read.
  request.speed = std::stof(options.speed);
  request.seed = options.seed;
  request.dataDir = options.dataDir;
  request.at = options.at;
  request.screenshots.assign(options.screenshots.begin(), options.screenshots.end());
  const AutoplayOutcome outcome = runAutoplay(request);
  if (!outcome.results) {
    err << "downbeat replay: " << platform::terminalSafe(outcome.error) << "\n";
    return outcome.exitCode;
  }
  const AutoplayResults& r = *outcome.results;
  if (options.json) {
    out << resultsJson(r) << "\n";
  } else {
    out << "Replay \"" << platform::terminalSafe(request.replay->name) << "\" of "
        << request.replay->levelName << " (" << platform::enumName(request.replay->difficulty) << ", "
        << options.speed << "x): " << (r.victory ? "victory" : "defeat") << "\n"
        << "  score " << r.score << ", final score " << r.finalScore << "\n"
        << "  kills " << r.kills << ", misses " << r.misses << ", beats " << r.beats << ", damage "
        << r.damage << ", max combo " << r.maxCombo << "\n";
  }
  // Wall times differ from run to run: never part of the results.
  if (options.timings)
    err << "replay wall time: level start " << r.startSeconds << " s, " << r.frames << " frames "
        << r.frameSeconds << " s\n";
  return 0;
}

}  // namespace

void addReplayCommand(CLI::App& app) { addReplayCommand(app, std::cout, std::cerr); }

void addReplayCommand(CLI::App& app, std::ostream& out, std::ostream& err) {
  // The options are bound by reference and read after this function has returned. The callback's
  // copy of the shared pointer keeps them alive; the two streams are captured by reference and
  // must outlive the parse.
  auto options = std::make_shared<ReplayOptions>();
  CLI::App* replay =
      app.add_subcommand("replay", "Plays a saved replay headless; prints the results the panel shows");
  replay->add_option("file", options->file, "The replay file (replays/replay_NAME.xml)")->required();
  replay->add_option("--speed", options->speed, "Playback speed: 0.5, 1 (default; the recorded results) or 2")
      ->check(CLI::IsMember({"0.5", "1", "2"}));
  replay->add_option("--seed", options->seed, "Seed of the game's draws (default 1)");
  replay->add_option("--data-dir", options->dataDir,
                     "Keep preferences, log and analysis cache here (default: a temporary folder)");
  replay->add_option("--at", options->at,
                     "Song seconds at which to take a --screenshot (rising; repeatable)");
  replay->add_option("--screenshot", options->screenshots,
                     "Save the picture of each --at moment as this PNG");
  replay->add_flag("--timings", options->timings, "Also print the wall time of the level's start and frames");
  replay->add_flag("--json", options->json, "Print the results as one JSON object, with autoplay's keys");
  // CLI11 takes an exit code from a callback as a RuntimeError, so success is thrown as well, with
  // code 0.
  replay->callback([options, &out, &err] { throw CLI::RuntimeError(play(*options, out, err)); });
}

CommandOutcome runReplayCommand(const std::vector<std::string>& args) {
  // The name is overloaded, so the cast is needed to pick the function to pass.
  return runSubcommand(static_cast<SubcommandRegistrationTo>(addReplayCommand), args);
}

}  // namespace dojo::app
