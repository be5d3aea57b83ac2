// A size the display can show fullscreen, as its driver lists it: what the settings' resolution
// list is held against.
#pragma once

namespace dojo::platform {

struct DisplaySize {
  int width = 0;
  int height = 0;
};

}  // namespace dojo::platform
