/*
 * Turns the keycode and scancode of a key event into a KeyCode by trying three sources in turn:
 * the character itself for ASCII keycodes, the specialKeys table, then the physical position for
 * letters and digits. The order matters, because the layout's own name for a key has to win over
 * its position. Nothing is kept between calls.
 */
#include "platform/input/SdlKeyMap.h"

#include <SDL.h>

#include <utility>

namespace dojo::platform {
namespace {

// Keys outside the ASCII range, whose SDL keycodes are scancode-derived.
constexpr std::pair<SDL_Keycode, KeyCode> specialKeys[] = {
    {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, KeyCode::Keypad1},
    {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3},
    {SDLK_KP_4, KeyCode::Keypad4},
    {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, KeyCode::Keypad7},
    {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9},
    {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
    {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
    {SDLK_F13, KeyCode::F13},
    {SDLK_F14, KeyCode::F14},
    {SDLK_F15, KeyCode::F15},
    {SDLK_NUMLOCKCLEAR, KeyCode::Numlock},
    {SDLK_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_SCROLLLOCK, KeyCode::ScrollLock},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RGUI, KeyCode::RightWindows},
    {SDLK_LGUI, KeyCode::LeftWindows},
    {SDLK_MODE, KeyCode::AltGr},
    {SDLK_HELP, KeyCode::Help},
    {SDLK_PRINTSCREEN, KeyCode::Print},
    {SDLK_SYSREQ, KeyCode::SysReq},
    {SDLK_PAUSE, KeyCode::Pause},
    {SDLK_MENU, KeyCode::Menu},
    {SDLK_APPLICATION, KeyCode::Menu},
    {SDLK_CLEAR, KeyCode::Clear},
    {SDLK_KP_CLEAR, KeyCode::Clear},
    {SDLK_RETURN2, KeyCode::Return},
    {SDLK_KP_COMMA, KeyCode::Comma},
    {SDLK_KP_BACKSPACE, KeyCode::Backspace},
    {SDLK_KP_TAB, KeyCode::Tab},
    {SDLK_KP_LEFTPAREN, KeyCode::LeftParen},
    {SDLK_KP_RIGHTPAREN, KeyCode::RightParen},
    {SDLK_KP_EQUALSAS400, KeyCode::KeypadEquals},
};

}  // namespace

// On a French layout the key at the position of SDL_SCANCODE_Q sends keycode 97, the letter a, so
// the first test answers with code 97 and the scancode is never looked at.
KeyCode keyCodeFromSdl(std::int32_t sdlKeycode, int sdlScancode) {
  // Below 128 SDL keycodes are the characters themselves, as ours are; only those we name count.
  if (sdlKeycode > 0 && sdlKeycode < 128 && !keyCodeName(static_cast<KeyCode>(sdlKeycode)).empty()) {
    return static_cast<KeyCode>(sdlKeycode);
  }
  // Several SDL keys may share one KeyCode, as SDLK_MENU and SDLK_APPLICATION do, so the table
  // cannot be read backwards to find a single SDL key.
  for (const auto& [sdl, ours] : specialKeys) {
    if (sdl == sdlKeycode) return ours;
  }
  // Reached on a Cyrillic layout, for example, where the letter keycodes lie above 127. SDL
  // numbers A to Z consecutively, so SDL_SCANCODE_C is 2 past A and gives KeyCode::A + 2; this
  // needs our letters to be consecutive too.
  if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + sdlScancode - SDL_SCANCODE_A);
  }
  if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + sdlScancode - SDL_SCANCODE_1);
  }
  // SDL places the scancode of 0 after that of 9, so the offset used above would give the code
  // after Alpha9; zero needs its own test.
  if (sdlScancode == SDL_SCANCODE_0) return KeyCode::Alpha0;
  return KeyCode::None;
}

}  // namespace dojo::platform
