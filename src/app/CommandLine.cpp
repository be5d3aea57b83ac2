#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "app/Game.h"

namespace dojo::app {

int runCommandLine(int argc, char** argv) {
  CLI::App cli{"Downbeat Dojo: a rhythm fighting game. Strike on the beat."};
  cli.set_version_flag("--version", std::string("downbeat ") + DOJO_VERSION);

  LaunchOptions options;
  cli.add_option("--data-dir", options.dataDir,
                 "Folder for preferences, replays, custom tracks and the analysis cache "
                 "(default: $DOJO_DATA_DIR, else the XDG data and cache folders)");
  cli.add_option("--seed", options.seed, "Seed of the shared random generator");
  cli.add_flag("--headless", options.headless, "No window and no sound device");
  cli.add_option("--frames", options.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "downbeat: " << e.what() << "\nRun 'downbeat --help' for the options.\n";
    return 2;
  }
  return runGame(options);
}

}  // namespace dojo::app
