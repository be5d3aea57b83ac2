// Where the menu music panel sits and how it looks, as designers set it in the menu's scene
// data ("musicPanel"): its box, the list's row height, the text sizes and how long the list
// takes to slide open or shut, and whether it is a mirror of the main menu's.
#pragma once

namespace dojo::frontend {

struct MusicPanelLayout {
  bool shown = false;  // scenes without a "musicPanel" entry have none
  // A compact copy of the run's panel in another scene: the header only (now playing, seek bar,
  // transport), no list; `height` is then unused.
  bool mirror = false;
  float x = 880, y = 400, width = 380, height = 300;
  float rowHeight = 26;
  float titleSize = 18;
  float rowSize = 16;
  float showSeconds = 0.25f;
};

}  // namespace dojo::frontend
