// Designer values of the tournament screen (data/scenes/TournamentMenu.json): the menu's look,
// and, read strictly, the screen's words (Interface keys, read in the player's language), its
// pictures and badges, the waveform, the file types the song may be chosen from, and the places
// of the list, the details, the controls and the popup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/CustomTracksSceneData.h"
#include "app/SceneData.h"
#include "content/TournamentScreenConfig.h"
#include "platform/drawing/DrawList.h"
#include "platform/helpers/Result.h"

namespace dojo::app {

struct TournamentMenuLayout {
  platform::Rect list;
  float rowHeight = 90;
  float nameSize = 22, detailSize = 16;
  platform::Rect songTitle, bpm, countdown, loading, waveform, badges, notice, popup;
  float titleSize = 30, bpmSize = 24, countdownSize = 22, noticeSize = 18, popupSize = 22;
  std::vector<SceneControl> controls;  // Choose, Link, Play, Back
  std::string loadingText;
  std::string noEvents;                            // the list is empty
  std::string popupClose;                          // the popup's button
  std::string offlineText = "tournament_offline";  // key; "{date}": when the shown cached feed was written
};

struct TournamentMenuSceneData {
  MenuSceneData menu;
  content::TournamentScreenConfig config;
  TournamentMenuLayout layout;
  std::vector<std::string> extensions;
};

// The "tournamentMenu" part is read strictly: a missing or mistyped field is the error.
platform::Result<TournamentMenuSceneData> parseTournamentMenuSceneData(std::string_view json,
                                                                       const std::string& source);
platform::Result<TournamentMenuSceneData> loadTournamentMenuSceneData();

}  // namespace dojo::app
