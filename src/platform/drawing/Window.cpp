/*
 * Owns an SDL window together with the video subsystem it needs. Opening starts video, creates the
 * window and wraps both in an object whose destructor undoes them in reverse. An event watch
 * registered for the object's lifetime turns close and quit events into an atomic flag that
 * callers poll. The size, mode and display queries ask SDL afresh on each call, so no copy of that
 * state can go stale.
 */
#include "platform/drawing/Window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/helpers/Log.h"

namespace dojo::platform {

namespace {

SDL_Window* sdl(void* window) { return static_cast<SDL_Window*>(window); }

// An event watch sees every event as it is queued, so the close request is never lost to
// whoever else polls the queue.
int watchForClose(void* userdata, SDL_Event* event) {
  // The user data is the object the constructor registered.
  auto* window = static_cast<Window*>(userdata);
  // Closing counts only for this window's id, while a quit of the application counts regardless.
  if (event->type == SDL_QUIT ||
      (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE &&
       event->window.windowID == SDL_GetWindowID(sdl(window->nativeHandle())))) {
    window->requestClose();
  }
  // SDL ignores the result of an event watch; the event stays in the queue either way.
  return 1;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
  // SDL counts subsystem starts, so a success here needs one matching quit: below if the window
  // fails, otherwise in the destructor.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("Cannot start video: ") + SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
  if (!window) {
    log::error(std::string("Cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it. From here on the destructor
  // releases the window and video.
  std::unique_ptr<Window> result(new Window(window, options.vsync));
  log::info(std::string("Window opened with the ") + SDL_GetCurrentVideoDriver() + " video driver, " +
            std::to_string(options.width) + "x" + std::to_string(options.height));
  if (options.fullscreen) result->setFullscreen(true);
  return result;
}

Window::Window(void* window, bool vsync) : window_(window), vsync_(vsync) {
  // SDL keeps this pointer, so the object must stay at its address until the destructor removes
  // the watch.
  SDL_AddEventWatch(watchForClose, this);
}

Window::~Window() {
  // The watch goes first, so no event can reach an object being destroyed; video stops only after
  // its window is gone.
  SDL_DelEventWatch(watchForClose, this);
  SDL_DestroyWindow(sdl(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::setResolution(int width, int height, bool fullscreen) {
  if (width <= 0 || height <= 0) {
    log::warning("Resolution " + std::to_string(width) + "x" + std::to_string(height) + " ignored");
    return;
  }
  // Fullscreen is left first so that the new size applies to the ordinary window.
  SDL_SetWindowFullscreen(sdl(window_), 0);
  SDL_SetWindowSize(sdl(window_), width, height);
  if (fullscreen) {
    // The unknown format and zero refresh rate leave those choices to SDL.
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, width, height, 0, nullptr};
    SDL_DisplayMode closest;
    int display = SDL_GetWindowDisplayIndex(sdl(window_));
    // When no mode is large enough SDL returns null; the earlier display mode then stays and
    // fullscreen is still tried.
    if (display >= 0 && SDL_GetClosestDisplayMode(display, &wanted, &closest)) {
      SDL_SetWindowDisplayMode(sdl(window_), &closest);
    }
    setFullscreen(true);
  } else {
    SDL_SetWindowPosition(sdl(window_), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

void Window::setFullscreen(bool fullscreen) {
  if (!fullscreen) {
    SDL_SetWindowFullscreen(sdl(window_), 0);
    return;
  }
  // Real fullscreen uses the display mode chosen in setResolution.
  if (SDL_SetWindowFullscreen(sdl(window_), SDL_WINDOW_FULLSCREEN) == 0) return;
  // Some displays refuse a mode change; the desktop-sized fullscreen still works there.
  if (SDL_SetWindowFullscreen(sdl(window_), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    log::warning(std::string("Fullscreen unavailable: ") + SDL_GetError());
  }
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(sdl(window_)) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

int Window::width() const {
  int w = 0;
  SDL_GetWindowSize(sdl(window_), &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  SDL_GetWindowSize(sdl(window_), nullptr, &h);
  return h;
}

int Window::refreshRate() const {
  const int display = SDL_GetWindowDisplayIndex(sdl(window_));
  SDL_DisplayMode mode;
  // The mode is filled in only on success, so it is read only after both checks pass.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

std::vector<DisplaySize> Window::displaySizes() const {
  std::vector<DisplaySize> sizes;
  const int display = SDL_GetWindowDisplayIndex(sdl(window_));
  // An unknown display gives no modes, and a negative error count also skips the loop.
  const int count = display >= 0 ? SDL_GetNumDisplayModes(display) : 0;
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0) continue;
    // Modes differing only in refresh rate or pixel format are one size.
    if (std::ranges::none_of(sizes,
                             [&](const DisplaySize& s) { return s.width == mode.w && s.height == mode.h; }))
      sizes.push_back({mode.w, mode.h});
  }
  return sizes;
}

}  // namespace dojo::platform
