// What a menu screen shows, as designers set it in the scene data: a pulsing title, a
// subtitle, a column of buttons that each name an action, and the action of going back.
#pragma once

#include <string>
#include <vector>

#include "frontend/MenuTheme.h"

namespace dojo::frontend {

// Texts of the screen are keys of the Interface sheet (LocalizationManager), shown in the
// player's language and again after each switch of it.
struct MenuButtonEntry {
  std::string label;   // key of the button's text; the button is named after its action
  std::string action;  // handed to the screen's onAction when the button is used
  std::string text;    // shown as it stands instead, where the code makes the label (level list)
};

struct MenuScreenLayout {
  MenuTheme theme;
  int backgroundBands = 48;

  std::string title;  // key
  float titleSize = 84;
  float titleY = 150;  // top of the title line
  // The title swells by titlePulseScale of its size on every beat at titlePulseBpm.
  float titlePulseBpm = 96;
  float titlePulseScale = 0.06f;

  std::string subtitle;  // key
  float subtitleSize = 26;
  float subtitleGap = 18;  // between the title line and the subtitle

  std::vector<MenuButtonEntry> buttons;
  // Escape and the pad's east button hand this action on (going back); empty: they do nothing.
  std::string backAction;
  float buttonsY = 380;  // top of the first button
  float buttonWidth = 360;
  float buttonHeight = 64;
  float buttonSpacing = 20;
  float buttonLabelSize = 30;

  float clickVolume = 0.35f;  // the focus tick, 0..1
};

}  // namespace dojo::frontend
