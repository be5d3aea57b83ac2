// Assembles the menu scenes from their data files: "MainMenu" (title, Play, Quick Battle, Quit),
// "LevelSelect" (one button per catalogue level, Back) and the "Sandbox" rhythm screen (a beat
// pulse and a Back button; reached with the command line's --scene). Escape goes back where the
// data names a back action.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/helpers/Result.h"

namespace dojo::app {

struct GameServices;

struct LevelEntry {
  int number = 0;
  std::string label;  // the button's text
};

// What the menus can start; a refusal's reason is shown on the menu. Empty ones are left out.
struct LevelStarts {
  std::function<platform::Status()> quickBattle;
  std::vector<LevelEntry> levels;
  std::function<platform::Status(int number)> level;
  std::function<platform::Status()> tutorial;
};

// The services must outlive the scenes.
void registerMenuScenes(GameServices& services, LevelStarts starts = {});

}  // namespace dojo::app
