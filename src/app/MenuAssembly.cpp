/*
 * Puts the backdrop and the interface object into a scene and connects the menu's buttons to a
 * table of functions. A button hands over its action name, which is looked up when it is pressed.
 * Other scene code finds the two objects by the names "Background" and "Interface", so these must
 * stay as they are.
 */
#include "app/MenuAssembly.h"

#include <utility>

#include "app/GameServices.h"
#include "app/SceneData.h"
#include "frontend/FocusClickSound.h"
#include "frontend/GradientBackground.h"
#include "frontend/MenuScreen.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::app {

// The backdrop and the interface with its focus tick.
frontend::MenuScreen& assembleMenuScreen(platform::Scene& scene, GameServices& services,
                                         const MenuSceneData& data, MenuActions actions) {
  const platform::Rect screen{0, 0, services.screenWidth, services.screenHeight};
  scene.createObject("Background")
      .addComponent<frontend::GradientBackground>(screen, data.screen.theme, data.screen.backgroundBands);

  platform::Object& ui = scene.createObject("Interface");
  auto& menu = ui.addComponent<frontend::MenuScreen>(services.input, screen, data.screen);
  // The callback owns the table and a copy of the scene name, so the caller's table need not
  // outlive this call.
  menu.onAction = [actions = std::move(actions), sceneName = scene.name()](const std::string& action) {
    auto it = actions.find(action);
    if (it == actions.end()) {
      platform::log::warning(sceneName + ": no action \"" + action + "\"");
      return;
    }
    it->second();
  };
  ui.addComponent<frontend::FocusClickSound>(services.mixer, data.screen.clickVolume);
  return menu;
}

}  // namespace dojo::app
