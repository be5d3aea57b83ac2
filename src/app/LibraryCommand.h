// "downbeat library": the player's custom-track library from the command line. `list` prints
// the stored tracks sorted by file name, each marked when its music file is missing, and how
// many record files could not be read. `add FILE` takes a music file through the Your Music
// screen's own pick, analysis and save, and prints the stored record and `missing`; several
// files or folders (searched as `analyze` searches them) are analysed on all cores from one
// mixed channel each, stored in the order given and printed one after the other.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Subcommand.h"

namespace CLI {
class App;
}

namespace dojo::app {

// Exit codes of list: 0 listed (unreadable records are counted, not failures), 2 the library
// folder exists but cannot be listed. Of add: 0 stored; 2 not a regular file or not decodable;
// 1 refused (no beat, the library cannot be written): nothing is stored then. Of add with
// several files or a folder: 0 all stored; 1 when any file failed (each is reported, the rest
// are stored); 2 when no music file was found in them.
void addLibraryCommand(CLI::App& app);
void addLibraryCommand(CLI::App& app, std::ostream& out, std::ostream& err);

// Runs "downbeat" + args (args start with "library") the way the command line does.
CommandOutcome runLibraryCommand(const std::vector<std::string>& args);

}  // namespace dojo::app
