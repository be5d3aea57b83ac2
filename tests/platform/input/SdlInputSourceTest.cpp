/*
 * Puts hand-made SDL events on SDL's own queue and checks what one pollFrame of the SDL source
 * makes of them in Input.
 */
#include "platform/input/SdlInputSource.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/input/Input.h"

namespace dojo::platform {
namespace {

// SDL copies the event into its queue, so the caller may change and reuse its own. The call
// returns 1 when queued, 0 when filtered out and a negative value on failure.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

TEST(SdlInputSource, TurnsQueuedSdlEventsIntoTheFrameState) {
  SdlInputSource source;
  Input input;
  source.pollFrame(input);  // drains whatever SDL queued at start-up

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_LEFT;
  key.key.keysym.scancode = SDL_SCANCODE_LEFT;
  push(key);
  key.key.repeat = 1;  // auto-repeat must not look like a new press
  push(key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "é", sizeof(text.text.text));
  push(text);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_RIGHT;
  click.button.x = 40;
  click.button.y = 30;
  push(click);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);

  source.pollFrame(input);
  EXPECT_TRUE(input.keyDown(KeyCode::LeftArrow));
  EXPECT_EQ(input.axis("Horizontal"), -1);
  EXPECT_EQ(input.textInput(), "é");
  // SDL numbers the right button 3; here it is pointer button 1.
  EXPECT_TRUE(input.pointerDown(1));
  EXPECT_EQ(input.pointerPosition(), (Point{40, 30}));
  EXPECT_TRUE(input.quitRequested());

  // No key-up was pushed, so the key stays held while its first-frame edge ends.
  source.pollFrame(input);
  EXPECT_FALSE(input.keyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(input.key(KeyCode::LeftArrow));
}

}  // namespace
}  // namespace dojo::platform
