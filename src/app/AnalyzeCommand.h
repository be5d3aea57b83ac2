// "downbeat analyze FILE|DIR… [--json] [--no-cache] [--jobs N]": decodes music files and analyses
// each the way the game does (a RhythmAnalyzer with precalculate on, in a headless engine), then
// prints the tempo, beat grid, onsets, loudness changes and loudness figures, as JSON (one object
// a line) or as a summary. Folders are searched for the game's music files; several files are
// analysed at once on a pool of threads and printed in the order given.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace dojo::app {

struct AnalyzeRequest {
  std::string file;
  bool json = false;
  bool noCache = false;     // storeAnalyses off: no cache file read or written
  std::string dataDir;      // as --data-dir; empty: $DOJO_DATA_DIR, else the XDG folders
  bool progress = false;    // a progress bar on `err`
  std::size_t threads = 0;  // threads the track's decoding and analysis use at once; 0: all
};

// Exit code 0, or 2 with a one-line error naming the file and the reason when it cannot be decoded.
int runAnalyze(const AnalyzeRequest& request, std::ostream& out, std::ostream& err);

struct AnalyzeBatch {
  std::vector<std::string> inputs;  // files and folders, in the order their results are printed
  AnalyzeRequest each;              // the settings of every file's analysis (its `file` unused)
  std::size_t jobs = 0;             // files analysed at once; 0: one per hardware thread
};

// One input that is a file: exactly runAnalyze. Otherwise every file found is analysed, bad ones
// reported on `err` and passed over; exit code 1 when any failed or none was found.
int runAnalyzeBatch(const AnalyzeBatch& batch, std::ostream& out, std::ostream& err);

// Adds the "analyze" subcommand (see Subcommand.h). It reads the program's --data-dir and
// shows the progress bar when stderr is a terminal.
void addAnalyzeCommand(CLI::App& app);

}  // namespace dojo::app
