/*
 * Checks in one table how an SDL keycode and scancode together become a KeyCode. The keycode,
 * which follows the keyboard layout, decides if it is known; otherwise a scancode at a letter
 * position does; otherwise the result is None.
 */
#include "platform/input/SdlKeyMap.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

namespace dojo::platform {
namespace {

TEST(SdlKeyMap, TranslatesLayoutKeysAndFallsBackToPositions) {
  struct Case {
    // SDL uses the character itself as the keycode of a printing key, so the two hexadecimal
    // values in the table are Unicode code points.
    SDL_Keycode keycode;
    // The physical position, named after the US layout. With Z typed at the Y position the keycode
    // wins and the result is Z.
    SDL_Scancode scancode;
    KeyCode expected;
  };
  const Case table[] = {
      {SDLK_LEFT, SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
      {SDLK_UP, SDL_SCANCODE_UP, KeyCode::UpArrow},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, KeyCode::DownArrow},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KeyCode::Escape},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KeyCode::Return},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, KeyCode::Space},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
      {SDLK_m, SDL_SCANCODE_M, KeyCode::M},
      {SDLK_z, SDL_SCANCODE_Y, KeyCode::Z},  // German layout: the layout's letter wins
      {SDLK_1, SDL_SCANCODE_1, KeyCode::Alpha1},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, KeyCode::Keypad0},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
      {SDLK_F5, SDL_SCANCODE_F5, KeyCode::F5},
      {SDLK_F12, SDL_SCANCODE_F12, KeyCode::F12},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KeyCode::RightControl},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, KeyCode::Delete},
      {0x0444, SDL_SCANCODE_A, KeyCode::A},         // Cyrillic layout letter: by position
      {0x0431, SDL_SCANCODE_COMMA, KeyCode::None},  // no Latin name, no letter position
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KeyCode::None},
  };
  for (const auto& c : table) {
    EXPECT_EQ(keyCodeFromSdl(c.keycode, c.scancode), c.expected) << "keycode " << c.keycode;
  }
}

}  // namespace
}  // namespace dojo::platform
