// One arena the Arena screen offers: its resource path, its title, and the state of its
// button (the marker shown while it is the selection, usable unless Random is on). Plain record.
#pragma once

#include <string>

namespace dojo::frontend {

struct ArenaChoice {
  std::string path;
  std::string title;
  bool markerShown = false;
  bool interactable = true;
};

}  // namespace dojo::frontend
