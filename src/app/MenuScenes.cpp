#include "app/MenuScenes.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/GameServices.h"
#include "app/MenuAssembly.h"
#include "app/MenuMusic.h"
#include "app/SceneData.h"
#include "frontend/BeatPulse.h"
#include "frontend/FileBrowser.h"
#include "frontend/FocusClickSound.h"
#include "frontend/GradientBackground.h"
#include "frontend/MenuScreen.h"
#include "frontend/MusicPanelView.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Text.h"
#include "session/MenuAudio.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

using session::SceneNames;
using Actions = MenuActions;

}  // namespace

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

namespace {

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

// A line at the head of the menu saying that and why the run's progress will not be saved.
void showStorageNotice(frontend::MenuScreen& menu, const StorageNoticeData& data, const std::string& reason) {
  platform::UiElement& root = menu.canvas().root();
  const platform::Rect r = root.rect;
  auto& notice = root.add<platform::Text>(platform::Rect{r.x + 20, r.y + data.y, r.w - 40, data.height});
  notice.name = "StorageNotice";
  notice.align = platform::TextAlign::Center;
  notice.color = menu.layout().theme.accent;
  notice.text = data.text;
  if (const auto at = notice.text.find("{reason}"); at != std::string::npos)
    notice.text.replace(at, 8, reason);
  notice.size = data.size;
  // A long path would run off the screen: the line shrinks to fit, down to a readable size.
  if (const float width = notice.preferredWidth(); width > notice.rect.w)
    notice.size = std::max(12.0f, notice.size * notice.rect.w / width);
}

// Runs a start and, when it is refused, says why on the scene's menu.
std::function<void()> startOrExplain(platform::Scene& scene, std::function<platform::Status()> start,
                                     std::string what) {
  return [&scene, start = std::move(start), what = std::move(what)] {
    platform::Status started = start();
    if (started) return;
    platform::Object* ui = scene.find("Interface");
    if (auto* menu = ui != nullptr ? ui->getComponent<frontend::MenuScreen>() : nullptr)
      showNotice(*menu, what + " cannot start: " + started.error());
  };
}

// The run's music panel on this scene, playing through the menu music source (made with the first
// menu that shows the panel and kept for the run).
void showMusicPanel(platform::Scene& scene, GameServices& services, const frontend::MenuScreen& menu,
                    const frontend::MusicPanelLayout& layout) {
  if (!layout.shown || services.menuMusic == nullptr) return;
  session::MenuAudio* audio = session::MenuAudio::instance();
  if (audio == nullptr)
    audio =
        &scene.createObject("MenuAudio").addComponent<session::MenuAudio>(services.mixer, nullptr, nullptr);
  MenuMusic& music = *services.menuMusic;
  auto& view = scene.createObject("MusicPanel")
                   .addComponent<frontend::MusicPanelView>(services.input, music.panel(audio->music()),
                                                           layout, menu.layout().theme);
  view.drawOrder = 10;
  view.refresh = [&music] { music.collect(); };
  view.textFieldFocused = [&menu] { return menu.canvas().isEditingText(); };
}

void buildMainMenu(platform::Scene& scene, GameServices& services, const LevelStarts& starts) {
  platform::Engine& engine = services.engine;
  Actions actions{{"Play", [&engine] { engine.scenes().loadScene(SceneNames::levelSelect); }},
                  {"Arena", [&engine] { engine.scenes().loadScene(SceneNames::arena); }},
                  {"Quit", [&engine] { engine.requestQuit(); }}};
  if (starts.quickBattle)
    actions.emplace("QuickBattle", startOrExplain(scene, starts.quickBattle, "The quick battle"));
  const MenuSceneData data = loadMenuSceneData(SceneNames::mainMenu);
  frontend::MenuScreen& menu = assembleMenuScreen(scene, services, data, std::move(actions));
  if (!services.storageProblem.empty()) showStorageNotice(menu, data.storageNotice, services.storageProblem);
  showMusicPanel(scene, services, menu, data.musicPanel);
}

// One button per catalogue level above the data's own buttons.
void buildLevelSelect(platform::Scene& scene, GameServices& services, const LevelStarts& starts) {
  platform::Engine& engine = services.engine;
  MenuSceneData data = loadMenuSceneData(SceneNames::levelSelect);
  Actions actions{{"Back", [&engine] { engine.scenes().loadScene(SceneNames::mainMenu); }}};
  std::vector<frontend::MenuButtonEntry> levelButtons;
  for (const LevelEntry& level : starts.levels) {
    const std::string action = "Level" + std::to_string(level.number);
    levelButtons.push_back({level.label, action});
    if (starts.level) {
      const int number = level.number;
      auto start = [number, startLevel = starts.level] { return startLevel(number); };
      actions.emplace(action, startOrExplain(scene, start, "Level " + std::to_string(number)));
    }
  }
  data.screen.buttons.insert(data.screen.buttons.begin(), levelButtons.begin(), levelButtons.end());
  assembleMenuScreen(scene, services, data, std::move(actions));
}

// The file browser over the sandbox menu, which sleeps meanwhile so that one panel takes the
// keys; a chosen file is named in the menu's notice line.
void openSandboxBrowser(platform::Scene& scene, GameServices& services) {
  platform::Object* ui = scene.find("Interface");
  if (ui == nullptr || scene.find("FileBrowser") != nullptr) return;
  auto* menu = ui->getComponent<frontend::MenuScreen>();
  const platform::Rect screen{0, 0, services.screenWidth, services.screenHeight};
  platform::Object& panel = scene.createObject("FileBrowser");
  auto& browser = panel.addComponent<frontend::FileBrowser>(
      services.input, screen, services.preferences, std::vector<std::string>{".mp3", ".wav", ".flac", ".ogg"},
      menu->layout().theme);
  auto close = [ui, &panel] {
    panel.destroy();
    ui->setActive(true);
  };
  browser.onClose = close;
  browser.subscribeFileChosen([menu, close](const std::string& path) {
    showNotice(*menu, "Chosen: " + path);
    close();
  });
  ui->setActive(false);
}

void buildSandbox(platform::Scene& scene, GameServices& services) {
  platform::Engine& engine = services.engine;
  const MenuSceneData data = loadMenuSceneData(SceneNames::sandbox);
  assembleMenuScreen(scene, services, data,
                     {{"Back", [&engine] { engine.scenes().loadScene(SceneNames::mainMenu); }},
                      {"Browse", [&scene, &services] { openSandboxBrowser(scene, services); }}});
  scene.createObject("BeatPulse")
      .addComponent<frontend::BeatPulse>(platform::Rect{0, 0, services.screenWidth, services.screenHeight},
                                         data.screen.theme, data.beatPulse);
}

}  // namespace

void registerMenuScenes(GameServices& services, LevelStarts starts) {
  platform::SceneManager& scenes = services.engine.scenes();
  auto shared = std::make_shared<const LevelStarts>(std::move(starts));
  scenes.registerScene(std::string(SceneNames::mainMenu), {[&services, shared](platform::Scene& scene) {
                         buildMainMenu(scene, services, *shared);
                       }});
  scenes.registerScene(std::string(SceneNames::levelSelect), {[&services, shared](platform::Scene& scene) {
                         buildLevelSelect(scene, services, *shared);
                       }});
  scenes.registerScene(std::string(SceneNames::arena),
                       {[&services](platform::Scene& scene) { buildArenaScreen(scene, services); }});
  scenes.registerScene(std::string(SceneNames::sandbox),
                       {[&services](platform::Scene& scene) { buildSandbox(scene, services); }});
}

}  // namespace dojo::app
