// The game's one window: opened with a title and size, resized to a chosen resolution, switched
// to and from fullscreen, and told when the player asks to close it. Main thread only.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/DisplaySize.h"

namespace dojo::platform {

struct WindowOptions {
  std::string title = "Downbeat Dojo";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // On for players; off headless and under tests, where waiting for the display only slows.
  bool vsync = true;
  bool hidden = false;
};

class Window {
 public:
  // nullptr (logged) when no video driver can open a window.
  static std::unique_ptr<Window> open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The size in the given mode; in fullscreen the display takes the mode closest to it.
  void setResolution(int width, int height, bool fullscreen);
  void setFullscreen(bool fullscreen);
  bool fullscreen() const;
  // The window's size in screen coordinates.
  int width() const;
  int height() const;
  bool vsync() const { return vsync_; }
  // Frames a second of the display the window is on; 0 when the driver does not say.
  int refreshRate() const;
  // The fullscreen sizes of the display the window is on, each once; empty when the driver
  // lists none (a virtual display).
  std::vector<DisplaySize> displaySizes() const;

  // Set by the player closing the window (or quitting the application) and by requestClose.
  // It is noticed whenever SDL's events are pumped, whoever pumps them.
  bool closeRequested() const { return closeRequested_.load(); }
  void requestClose() { closeRequested_ = true; }
  void cancelClose() { closeRequested_ = false; }

  // The SDL_Window, for the platform's own SDL code (renderer, input).
  void* nativeHandle() const { return window_; }

 private:
  Window(void* window, bool vsync);

  void* window_;
  bool vsync_;
  std::atomic<bool> closeRequested_{false};
};

}  // namespace dojo::platform
