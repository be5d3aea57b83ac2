/*
 * Declares the game's options and the tools on one parser, then lets the parse decide what
 * happens. Options are written straight into the launch options, while a chosen tool runs from its
 * callback inside the parse itself. Afterwards either a tool has done its work and the process
 * ends, or the game starts with the collected options. Errors leave the parse as exceptions, and
 * each kind is mapped to an exit code here.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "app/AnalyzeCommand.h"
#include "app/ArenaCommand.h"
#include "app/AutoplayCommand.h"
#include "app/CheckPngCommand.h"
#include "app/EventsCommand.h"
#include "app/Game.h"
#include "app/IconCommand.h"
#include "app/LevelSetCommand.h"
#include "app/LevelsCommand.h"
#include "app/LibraryCommand.h"
#include "app/ReplayCommand.h"
#include "app/SettingsCommand.h"
#include "app/ShopCommand.h"
#include "app/Subcommand.h"
#include "frontend/LocalizationManager.h"
#include "platform/web/OnlineService.h"

namespace dojo::app {

namespace {

// Every tool of the command line; a new one adds its line here (see Subcommand.h), one a line
// in name order so that tools added side by side merge without conflicts.
// clang-format off
constexpr SubcommandRegistration subcommands[] = {
    addAnalyzeCommand,
    addArenaCommand,
    addAutoplayCommand,
    addCheckPngCommand,
    addEventsCommand,
    addIconCommand,
    addLevelSetCommand,
    addLevelsCommand,
    addLibraryCommand,
    addReplayCommand,
    addSettingsCommand,
    addShopCommand,
};
// clang-format on

}  // namespace

int runCommandLine(int argc, char** argv) {
  CLI::App cli{"Downbeat Dojo: a rhythm fighting game. Strike on the beat."};
  cli.set_version_flag("--version", std::string("downbeat ") + DOJO_VERSION);
  // No subcommand means the game is started; two in one call are refused.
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
  cli.add_option("--input-script", options.inputScript,
                 "Play this file's input: lines \"FRAME VERB ARG\" with key|down|up KEY, pad|pad-down|pad-up "
                 "BUTTON, pad-connect NAME, pad-remove, click X Y, click @NAME, text \"...\"");
  cli.add_option("--report", options.report,
                 "At exit write {scene, language, window, texts} (texts drawn in the last frame) as JSON");
  // The membership check gets its own list of strings, copied from the table of string views.
  const std::vector<std::string> scenes(startScenes.begin(), startScenes.end());
  cli.add_option(
         "--scene", options.startScene,
         "Open this scene instead of the main menu (QuickBattle starts level 1 at Practice); without it a "
         "first start opens the calibration")
      ->check(CLI::IsMember(scenes));

  cli.add_option("--tap", options.taps,
                 "With --headless: tap KEY on FRAME, as KEY@FRAME with the key bindings' names (Return, "
                 "DownArrow, Escape...); repeat the option");
  // The transform runs before the check, so "de" becomes "DE" and is then compared with the
  // available codes.
  cli.add_option("--language", options.language,
                 "Store this language as the player's choice, then start (a code such as en or de)")
      ->transform([](std::string code) {
        // The cast to unsigned char matters: toupper is undefined for negative values, which a
        // plain char can hold for non-ASCII bytes.
        for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return code;
      })
      ->check([](const std::string& code) -> std::string {
        for (const frontend::LanguageInfo& language : frontend::LocalizationManager::availableLanguages())
          if (language.code == code) return {};
        return "not an available language: " + code;
      });

  // The target is an optional, so an empty address, which clears the stored one, differs from the
  // option not being given at all.
  cli.add_option("--events-url", options.eventsUrl,
                 "Store this event server address (http or https, no user) for tournaments, then start; "
                 "\"\" clears it")
      ->check([](const std::string& url) -> std::string {
        // A throwaway service is used just to try the address, so the tool and the game accept the
        // same ones. In these checks an empty string means valid and other text is the error
        // shown.
        platform::OnlineService service;
        if (url.empty() || service.setBaseUrl(url)) return {};
        return "not an http or https address without a user: " + url;
      });

  // The tools must be registered before the parse, which would otherwise reject their names as
  // unknown arguments.
  for (SubcommandRegistration add : subcommands) add(cli);

  // The order of the handlers matters: the help, version and runtime exceptions all derive from
  // ParseError, so its handler has to come after them. A failed check-png thus returns 1, while a
  // misspelled option returns 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // For help and version requests, exit prints the text and returns 0.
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
  // The tool's callback has already run within the parse and did not throw, so it succeeded and
  // the game must not start.
  if (!cli.get_subcommands().empty()) return 0;
  return runGame(options);
}

}  // namespace dojo::app
