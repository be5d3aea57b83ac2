// "downbeat analyze FILE [--json] [--no-cache]": decodes one music file and analyses it the way
// the game does (a RhythmAnalyzer with precalculate on, in a headless engine), then prints the
// tempo, beat grid, onsets, loudness changes and loudness figures, as JSON or as a summary.
#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace dojo::app {

struct LaunchOptions;

struct AnalyzeRequest {
  std::string file;
  bool json = false;
  bool noCache = false;   // storeAnalyses off: no cache file read or written
  std::string dataDir;    // as --data-dir; empty: $DOJO_DATA_DIR, else the XDG folders
  bool progress = false;  // a progress bar on `err`
};

// Exit code 0, or 2 with a one-line error naming the file and the reason when it cannot be decoded.
int runAnalyze(const AnalyzeRequest& request, std::ostream& out, std::ostream& err);

// Adds the "analyze" subcommand. When the parsed command line chose it, its callback has run
// runAnalyze (with options.dataDir as parsed) and put the exit code into exitCode; the caller
// then returns exitCode instead of starting the game. The progress bar shows when stderr is a
// terminal.
CLI::App& addAnalyzeCommand(CLI::App& app, const LaunchOptions& options, int& exitCode);

}  // namespace dojo::app
