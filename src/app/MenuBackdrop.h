// The main menu's backdrop leaning against the pointer or the right stick's cursor, from the
// "backdrop" block of data/scenes/MainMenu.json. A block that cannot be read is logged and
// the backdrop stands still.
#pragma once

namespace dojo::platform {
class Scene;
}

namespace dojo::app {

struct GameServices;

void addBackdropParallax(platform::Scene& scene, GameServices& services);

}  // namespace dojo::app
