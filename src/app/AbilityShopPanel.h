// The main menu's "Abilities" panel: the ability shop over the menu, which sleeps meanwhile so
// that one panel takes the keys; Back, Escape or the pad's east button close it. Main thread.
#pragma once

namespace dojo::platform {
class Scene;
}

namespace dojo::app {

struct GameServices;

// Does nothing while the panel is open; says why on the log when the abilities cannot be read.
void openAbilityShop(platform::Scene& scene, GameServices& services);

}  // namespace dojo::app
