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

struct AnalyzeRequest {
  std::string file;
  bool json = false;
  bool noCache = false;   // storeAnalyses off: no cache file read or written
  std::string dataDir;    // as --data-dir; empty: $DOJO_DATA_DIR, else the XDG folders
  bool progress = false;  // a progress bar on `err`
};

// Exit code 0, or 2 with a one-line error naming the file and the reason when it cannot be decoded.
int runAnalyze(const AnalyzeRequest& request, std::ostream& out, std::ostream& err);

// Adds the "analyze" subcommand (see Subcommand.h). It reads the program's --data-dir and
// shows the progress bar when stderr is a terminal.
void addAnalyzeCommand(CLI::App& app);

}  // namespace dojo::app
