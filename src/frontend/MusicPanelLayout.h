// Where the menu music panel sits and how it looks, as designers set it in the menu's scene
// data ("musicPanel"): its box, the list's row height, the text sizes and how long the list
// takes to slide open or shut.
#pragma once

namespace dojo::frontend {

struct MusicPanelLayout {
  bool shown = false;  // scenes without a "musicPanel" entry have none
  float x = 880, y = 400, width = 380, height = 300;
  float rowHeight = 26;
  float titleSize = 18;
  float rowSize = 16;
  float showSeconds = 0.25f;
};

}  // namespace dojo::frontend
