// The downbeat command line: options shared by the game and its tools, and the subcommands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dojo::app {

struct LaunchOptions {
  std::string dataDir;                 // empty: $DOJO_DATA_DIR, else the XDG folders
  std::optional<std::uint32_t> seed;   // the shared random generator's seed
  bool headless = false;               // no window, no sound device, fixed 1/60 s frames
  std::optional<std::int64_t> frames;  // run this many frames, then exit
  std::string screenshot;              // save the last frame as PNG here
  // The scene the game opens with (one of startScenes); "QuickBattle" starts the main menu's
  // quick battle.
  std::string startScene = "MainMenu";
  // Waits for the display between frames; not an option: tests and tools switch it off.
  bool vsync = true;
};

// The scenes the game can open with.
inline constexpr std::array<std::string_view, 5> startScenes{"MainMenu", "LevelSelect", "Sandbox", "Arena",
                                                             "QuickBattle"};

// Parses argv and runs the game or the chosen tool. Returns the process exit code
// (2 for a command line that cannot be understood).
int runCommandLine(int argc, char** argv);

}  // namespace dojo::app
