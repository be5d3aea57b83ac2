// Translation of SDL key events into our key codes, at the platform edge. Takes the raw
// numbers (SDL_Keycode, SDL_Scancode) so the header stays free of SDL.
#pragma once

#include <cstdint>

#include "platform/input/KeyCode.h"

namespace dojo::platform {

// The key for an SDL key event. Keys are named by what the layout prints (the keycode), so a
// rebound "Z" is the key labelled Z; keys the layout gives no Latin name (letters and digits
// on other layouts) fall back to their physical position (the scancode). None when unknown.
KeyCode keyCodeFromSdl(std::int32_t sdlKeycode, int sdlScancode);

}  // namespace dojo::platform
