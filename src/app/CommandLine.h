// The downbeat command line: options shared by the game and its tools, and the subcommands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dojo::app {

struct LaunchOptions {
  std::string dataDir;                 // empty: $DOJO_DATA_DIR, else the XDG folders
  std::optional<std::uint32_t> seed;   // the shared random generator's seed
  bool headless = false;               // no window, no sound device, fixed 1/60 s frames
  std::optional<std::int64_t> frames;  // run this many frames, then exit
  std::string screenshot;              // save the last frame as PNG here
  std::string inputScript;             // scripted input, one "FRAME VERB ARG" a line
  std::string report;                  // write the run's end state here as JSON
  // The scene the game opens with (one of startScenes); "QuickBattle" starts the main menu's
  // quick battle. Empty: the main menu, or the calibration while no input delay is stored.
  std::string startScene;
  // Headless only: keys tapped on chosen frames, "KEY@FRAME" (screenshots of keyed screens).
  std::vector<std::string> taps;
  // A language code to store as the player's choice before the start ("DE"); empty: as stored.
  std::string language;
  // An event server address to store as "tournamentServer" before the start; "" clears it.
  std::optional<std::string> eventsUrl;
  // Waits for the display between frames; not an option: tests and tools switch it off.
  bool vsync = true;
};

// The scenes the game can open with.
inline constexpr std::array<std::string_view, 8> startScenes{
    "MainMenu",    "LevelSelect", "Sandbox",          "Arena",
    "QuickBattle", "Calibration", "CustomTracksMenu", "TournamentMenu"};

// Parses argv and runs the game or the chosen tool. Returns the process exit code
// (2 for a command line that cannot be understood).
int runCommandLine(int argc, char** argv);

}  // namespace dojo::app
