// The main menu's event banner as designers set it in data/scenes/MainMenu.json
// ("tournamentBanner"): its place and sizes, its colours, and its texts as Interface keys; and
// the badges events can award ("badges"), which the first menu start hands to the run.
#pragma once

#include <string>
#include <vector>

#include "content/Badge.h"
#include "platform/drawing/DrawList.h"

namespace dojo::app {

struct TournamentBannerData {
  bool shown = false;  // the scene data has a banner
  float x = 40, y = 236, width = 380, height = 156;
  float badgeSize = 84;
  float headingSize = 16;
  float nameSize = 26;
  float countdownSize = 22;
  float offlineSize = 15;
  platform::Color heading{164, 156, 196, 255};
  platform::Color name{244, 241, 255, 255};
  platform::Color countdown{63, 208, 255, 255};
  platform::Color countdownFrame{20, 16, 40, 255};
  platform::Color offline{255, 79, 139, 255};
  std::string headingText = "tournament_banner_heading";  // key
  std::string offlineText = "tournament_offline";         // key; "{date}" is the cached feed's date
  std::vector<content::Badge> badges;
};

}  // namespace dojo::app
