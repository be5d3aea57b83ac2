// Assembles the menu scenes from their data files: "MainMenu" (title, Play, Quit) and the
// "Sandbox" test screen that Play opens for now (a beat pulse and a Back button).
#pragma once

#include <functional>

#include "platform/Result.h"

namespace dojo::app {

struct GameServices;

// The services must outlive the scenes. The main menu's Quick Battle starts it; a refusal's
// reason is shown on the menu.
void registerMenuScenes(GameServices& services, std::function<platform::Status()> quickBattle = {});

}  // namespace dojo::app
