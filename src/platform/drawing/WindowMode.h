// The size and fullscreen state of the game's window, as the settings apply it (and as a
// headless run records it instead).
#pragma once

namespace dojo::platform {

struct WindowMode {
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  friend bool operator==(const WindowMode&, const WindowMode&) = default;
};

}  // namespace dojo::platform
