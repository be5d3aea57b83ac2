// Assembles the menu scenes from their data files: "MainMenu" (title, Play, Quit) and the
// "Sandbox" test screen that Play opens for now (a beat pulse and a Back button).
#pragma once

namespace dojo::app {

struct GameServices;

// The services must outlive the scenes.
void registerMenuScenes(GameServices& services);

}  // namespace dojo::app
