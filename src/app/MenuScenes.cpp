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
#include "platform/Text.h"

namespace dojo::app {

namespace {

using Actions = std::map<std::string, std::function<void()>, std::less<>>;

// The backdrop and the interface with its focus tick.
frontend::MenuScreen& assembleMenuScreen(platform::Scene& scene, GameServices& services,
                                         const MenuSceneData& data, Actions actions) {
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
  return menu;
}

// A line at the foot of the menu saying why something did not start.
void showNotice(frontend::MenuScreen& menu, const std::string& text) {
  platform::UiElement& root = menu.canvas().root();
  auto* notice = dynamic_cast<platform::Text*>(root.find("Notice"));
  if (notice == nullptr) {
    const platform::Rect r = root.rect;
    notice = &root.add<platform::Text>(platform::Rect{r.x + 40, r.y + r.h - 60, r.w - 80, 40});
    notice->name = "Notice";
    notice->align = platform::TextAlign::Center;
    notice->size = 20;
    notice->color = menu.layout().theme.accent;
  }
  notice->text = text;
}

void buildMainMenu(platform::Scene& scene, GameServices& services,
                   const std::function<platform::Status()>& quickBattle) {
  platform::Engine& engine = services.engine;
  Actions actions{{"Play", [&engine] { engine.scenes().loadScene("Sandbox"); }},
                  {"Quit", [&engine] { engine.requestQuit(); }}};
  if (quickBattle) {
    actions.emplace("QuickBattle", [&scene, quickBattle] {
      platform::Status started = quickBattle();
      if (started) return;
      platform::Object* ui = scene.find("Interface");
      if (auto* menu = ui != nullptr ? ui->getComponent<frontend::MenuScreen>() : nullptr)
        showNotice(*menu, "The quick battle cannot start: " + started.error());
    });
  }
  assembleMenuScreen(scene, services, loadMenuSceneData("MainMenu"), std::move(actions));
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

void registerMenuScenes(GameServices& services, std::function<platform::Status()> quickBattle) {
  platform::SceneManager& scenes = services.engine.scenes();
  scenes.registerScene("MainMenu",
                       {[&services, quickBattle = std::move(quickBattle)](platform::Scene& scene) {
                         buildMainMenu(scene, services, quickBattle);
                       }});
  scenes.registerScene("Sandbox", {[&services](platform::Scene& scene) { buildSandbox(scene, services); }});
}

}  // namespace dojo::app
