#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "app/AnalyzeCommand.h"
#include "app/ArenaCommand.h"
#include "app/AutoplayCommand.h"
#include "app/CheckPngCommand.h"
#include "app/Game.h"
#include "app/IconCommand.h"
#include "app/LevelSetCommand.h"
#include "app/LibraryCommand.h"
#include "app/Subcommand.h"

namespace dojo::app {

namespace {

// Every tool of the command line; a new one adds its line here (see Subcommand.h).
constexpr SubcommandRegistration subcommands[] = {
    addAnalyzeCommand,  addAutoplayCommand, addCheckPngCommand, addIconCommand,
    addLevelSetCommand, addLibraryCommand,  addArenaCommand,
};

}  // namespace

int runCommandLine(int argc, char** argv) {
  CLI::App cli{"Downbeat Dojo: a rhythm fighting game. Strike on the beat."};
  cli.set_version_flag("--version", std::string("downbeat ") + DOJO_VERSION);
  cli.require_subcommand(0, 1);

  LaunchOptions options;
  cli.add_option("--data-dir", options.dataDir,
                 "Folder for preferences, replays, custom tracks and the analysis cache "
                 "(default: $DOJO_DATA_DIR, else the XDG data and cache folders)");
  cli.add_option("--seed", options.seed, "Seed of the shared random generator");
  cli.add_flag("--headless", options.headless, "No window and no sound device; fixed 1/60 s frames");
  cli.add_option("--frames", options.frames, "Run this many frames, then exit")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG file");
  const std::vector<std::string> scenes(startScenes.begin(), startScenes.end());
  cli.add_option("--scene", options.startScene,
                 "Open this scene instead of the main menu (QuickBattle starts level 1 at Practice)")
      ->check(CLI::IsMember(scenes));

  for (SubcommandRegistration add : subcommands) add(cli);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::RuntimeError& e) {
    // A tool that failed; it has said why.
    return e.get_exit_code();
  } catch (const CLI::ParseError& e) {
    std::cerr << "downbeat: " << e.what() << "\nRun 'downbeat --help' for the options.\n";
    return 2;
  } catch (...) {
    // Whatever else escapes a tool: one line and exit 2, never an abort.
    return reportEscapedException(cli, std::cerr);
  }
  if (!cli.get_subcommands().empty()) return 0;
  return runGame(options);
}

}  // namespace dojo::app
