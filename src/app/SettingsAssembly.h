// Puts the settings panel over a menu scene and binds its hooks: the languages of the scene
// data, the window through the host, the calibration scene when one is registered, and the
// gamepad check on the connected controllers.
#pragma once

namespace dojo::platform {
class Scene;
}
namespace dojo::frontend {
class MenuScreen;
}

namespace dojo::app {

struct GameServices;

void addSettingsPanel(platform::Scene& scene, GameServices& services, frontend::MenuScreen& menu);
// The action that opens the scene's settings panel.
void openSettingsPanel();

}  // namespace dojo::app
