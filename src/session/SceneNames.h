// The name of every scene, spelled once: scene registrations, scene loads and the menu scenes'
// data files (data/scenes/<name>.json) all take them from here, so a load cannot miss.
#pragma once

#include <string_view>

namespace dojo::session {

struct SceneNames {
  static constexpr std::string_view mainMenu = "MainMenu";
  static constexpr std::string_view levelSelect = "LevelSelect";  // one button per catalogue level
  static constexpr std::string_view sandbox = "Sandbox";          // the rhythm screen
  static constexpr std::string_view arena = "Arena";              // picks the Quick Battle's arena
  static constexpr std::string_view battle = "Battle";            // loaded in the background
  static constexpr std::string_view quickBattle = "QuickBattle";  // loaded at once
  static constexpr std::string_view calibration = "Calibration";  // the input delay; first start
  static constexpr std::string_view tutorial = "Tutorial";        // a guided fight
  // Where a tournament or custom-track fight is left to.
  static constexpr std::string_view tournamentMenu = "TournamentMenu";
  static constexpr std::string_view customTracksMenu = "CustomTracksMenu";
};

}  // namespace dojo::session
