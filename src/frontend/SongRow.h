// One line of the music panel's list: which song it plays, what it shows and whether it is lit
// (the playing song) or shown (it matches the search).
#pragma once

#include <string>

namespace dojo::frontend {

struct SongRow {
  int songIndex = 0;
  std::string name;      // "artist - title"
  std::string duration;  // "Duration \nm:ss", empty until the clip is ready
  bool highlighted = false;
  bool visible = true;
};

}  // namespace dojo::frontend
