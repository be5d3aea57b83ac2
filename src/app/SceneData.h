// Designer values of the menu scenes, read from their JSON files under data/scenes/. A file
// that is missing or malformed, and a field of the wrong type, are logged; the record's
// defaults stand in for what could not be read, so the screen still opens. Texts (title,
// subtitle, button labels, the storage notice) are keys of the Interface sheet, shown by the
// screen in the player's language.
#pragma once

#include <string>
#include <string_view>

#include "app/StorageNoticeData.h"
#include "app/TournamentBannerData.h"
#include "frontend/BeatPulse.h"
#include "frontend/MenuScreenLayout.h"
#include "frontend/MusicPanelLayout.h"

namespace dojo::app {

struct MenuSceneData {
  frontend::MenuScreenLayout screen;
  frontend::BeatPulseLayout beatPulse;    // only the sandbox has one
  StorageNoticeData storageNotice;        // only the main menu shows it
  frontend::MusicPanelLayout musicPanel;  // the main menu's; mirrors in other menus
  TournamentBannerData tournamentBanner;  // only the main menu has one
};

// From JSON text; `source` names it in log lines.
MenuSceneData parseMenuSceneData(std::string_view json, const std::string& source);
// The resource "scenes/<sceneName>" (a .json file).
MenuSceneData loadMenuSceneData(std::string_view sceneName);

}  // namespace dojo::app
