#include "app/MenuScenes.h"

#include <functional>
#include <map>
#include <string>

#include "app/GameServices.h"
#include "app/SceneData.h"
#include "frontend/BeatPulse.h"
#include "frontend/FocusClickSound.h"
#include "frontend/GradientBackground.h"
#include "frontend/MenuScreen.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace dojo::app {

namespace {

using Actions = std::map<std::string, std::function<void()>, std::less<>>;

// The backdrop and the interface with its focus tick.
void assembleMenuScreen(platform::Scene& scene, GameServices& services, const MenuSceneData& data,
                        Actions actions) {
  const platform::Rect screen{0, 0, services.screenWidth, services.screenHeight};
  scene.createObject("Background")
      .addComponent<frontend::GradientBackground>(screen, data.screen.theme, data.screen.backgroundBands);

  platform::Object& ui = scene.createObject("Interface");
  auto& menu = ui.addComponent<frontend::MenuScreen>(services.input, screen, data.screen);
  menu.onAction = [actions = std::move(actions), sceneName = scene.name()](const std::string& action) {
    auto it = actions.find(action);
    if (it == actions.end()) {
      platform::log::warning(sceneName + ": no action \"" + action + "\"");
      return;
    }
    it->second();
  };
  ui.addComponent<frontend::FocusClickSound>(services.mixer, data.screen.clickVolume);
}

void buildMainMenu(platform::Scene& scene, GameServices& services) {
  platform::Engine& engine = services.engine;
  assembleMenuScreen(scene, services, loadMenuSceneData("MainMenu"),
                     {{"Play", [&engine] { engine.scenes().loadScene("Sandbox"); }},
                      {"Quit", [&engine] { engine.requestQuit(); }}});
}

void buildSandbox(platform::Scene& scene, GameServices& services) {
  platform::Engine& engine = services.engine;
  const MenuSceneData data = loadMenuSceneData("Sandbox");
  assembleMenuScreen(scene, services, data, {{"Back", [&engine] { engine.scenes().loadScene("MainMenu"); }}});
  scene.createObject("BeatPulse")
      .addComponent<frontend::BeatPulse>(platform::Rect{0, 0, services.screenWidth, services.screenHeight},
                                         data.screen.theme, data.beatPulse);
}

}  // namespace

void registerMenuScenes(GameServices& services) {
  platform::SceneManager& scenes = services.engine.scenes();
  scenes.registerScene("MainMenu", {[&services](platform::Scene& scene) { buildMainMenu(scene, services); }});
  scenes.registerScene("Sandbox", {[&services](platform::Scene& scene) { buildSandbox(scene, services); }});
}

}  // namespace dojo::app
