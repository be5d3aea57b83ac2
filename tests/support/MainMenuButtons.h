// Where a button stands in the main menu's column, as its scene data lists them: scripts that
// walk the menu by keys count the presses from it instead of a number that every new button breaks.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "app/SceneData.h"
#include "session/SceneNames.h"

namespace dojo::test {

inline int mainMenuButtonsAbove(std::string_view action) {
  const auto& buttons = app::loadMenuSceneData(session::SceneNames::mainMenu).screen.buttons;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].action == action) return static_cast<int>(i);
  ADD_FAILURE() << "the main menu has no " << action << " button";
  return 0;
}

}  // namespace dojo::test
