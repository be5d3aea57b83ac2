// Designer values of the level select beyond its menu screen: the texts a player reads and the
// places of the rank header, the level row, the tabs and their pages, read from the
// "levelSelect" object of data/scenes/LevelSelect.json. A missing or mistyped field is logged
// and left at its default, so the screen still opens.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/drawing/DrawList.h"

namespace dojo::app {

struct LevelSelectSceneData {
  std::string rankText;   // "{rank}"
  std::string tempoText;  // "{bpm}"
  std::string lockText;   // "{rank}"
  std::array<std::string, 3> tabs;
  std::array<std::string, 4> difficultyNames;
  std::array<std::string, 4> difficultyDescriptions;
  std::string playText;
  std::string playReplayText;
  std::string noReplaysText;
  std::string leaderboardEmpty;
  std::string unnamed;
  std::string loadingText;
  std::string problemText;  // "{reason}"
  platform::Color selectedColor{58, 43, 102, 255};
  platform::Color unselectedColor{26, 36, 68, 255};
  float font = 20;
  platform::Rect rankHeader{40, 24, 320, 56};
  platform::Rect levelRow{34, 104, 1212, 250};
  float levelWidth = 190;
  platform::Rect tabsRect{40, 372, 620, 44};
  platform::Rect page{40, 430, 1200, 200};
};

LevelSelectSceneData parseLevelSelectSceneData(std::string_view json, const std::string& source);
// The "levelSelect" object of the resource "scenes/LevelSelect".
LevelSelectSceneData loadLevelSelectSceneData();

}  // namespace dojo::app
