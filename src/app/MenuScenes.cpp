/*
 * Registers a builder for each menu scene with the engine's scene manager and holds the builders
 * for the main menu, level select, sandbox and calibration. A builder loads its scene data, sets
 * up a table of actions, has assembleMenuScreen create the menu, and then adds the scene's extra
 * parts to it. Buttons change scene by name through the scene manager. A start that is refused is
 * explained in a notice line on the menu itself.
 */
#include "app/MenuScenes.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/AbilityAssembly.h"
#include "app/AbilityShopPanel.h"
#include "app/CalibrationScene.h"
#include "app/CustomTracksMenu.h"
#include "app/FileBrowserPanel.h"
#include "app/GameServices.h"
#include "app/LevelSelectScene.h"
#include "app/MenuAssembly.h"
#include "app/MenuBackdrop.h"
#include "app/MusicPanelAssembly.h"
#include "app/SandboxVisualizer.h"
#include "app/SceneData.h"
#include "app/SettingsAssembly.h"
#include "app/TournamentBannerView.h"
#include "app/TournamentMenu.h"
#include "content/TournamentLoader.h"
#include "frontend/BeatPulse.h"
#include "frontend/FileBrowser.h"
#include "frontend/FocusClickSound.h"
#include "frontend/GradientBackground.h"
#include "frontend/LocalizationManager.h"
#include "frontend/MenuScreen.h"
#include "frontend/MusicPanel.h"
#include "frontend/MusicPanelView.h"
#include "frontend/ReasonText.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Resources.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "session/MenuAudio.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

using frontend::LocalizationManager;
using session::SceneNames;

// A line at the foot of the menu saying why something did not start.
void showNotice(frontend::MenuScreen& menu, const std::string& text) {
  platform::UiElement& root = menu.canvas().root();
  // The line is found again by its name, so later messages replace the text instead of piling up
  // on top of each other.
  auto* notice = dynamic_cast<platform::Text*>(root.find("Notice"));
  if (notice == nullptr) {
    // On a 1280 by 720 root at the origin this gives x 40, y 660, width 1200 and height 40.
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
void showStorageNotice(frontend::MenuScreen& menu, const StorageNoticeData& data,
                       const platform::Reason& reason) {
  platform::UiElement& root = menu.canvas().root();
  const platform::Rect r = root.rect;
  auto& notice = root.add<platform::Text>(platform::Rect{r.x + 20, r.y + data.y, r.w - 40, data.height});
  notice.name = "StorageNotice";
  notice.align = platform::TextAlign::Center;
  notice.color = menu.layout().theme.accent;
  // The lambda runs again later, so it keeps its own copies of the data and the reason; the text
  // element is held by reference and belongs to the menu's canvas.
  auto say = [&notice, data, reason] {
    notice.text = LocalizationManager::formatText(data.text, {{"reason", frontend::reasonText(reason)}});
    // Set back to the full size each time, since the line in the previous language may have been
    // shrunk. At size 20, a text 900 wide in a space of 600 drops to about 13.3; one 1200 wide
    // would need 10 and stops at 12.
    notice.size = data.size;
    // A long path would run off the screen: the line shrinks to fit, down to a readable size.
    if (const float width = notice.preferredWidth(); width > notice.rect.w)
      notice.size = std::max(12.0f, notice.size * notice.rect.w / width);
  };
  say();
  // Runs again whenever the language changes, so the text and its size follow the new language.
  menu.onMessage(std::string(LocalizationManager::changedLanguageMessage), say);
}

// Runs a start and, when it is refused, says why on the scene's menu.
std::function<void()> startOrExplain(platform::Scene& scene, std::function<platform::Status()> start,
                                     std::string whatKey, std::string number = {}) {
  // The returned function holds the scene by reference, so it must not be called after the scene
  // is gone.
  return [&scene, start = std::move(start), whatKey = std::move(whatKey), number = std::move(number)] {
    platform::Status started = start();
    if (started) return;
    // The menu is looked up when the start is refused, not captured, because the action table is
    // filled before the menu is created.
    platform::Object* ui = scene.find("Interface");
    if (auto* menu = ui != nullptr ? ui->getComponent<frontend::MenuScreen>() : nullptr)
      showNotice(*menu, LocalizationManager::formatText(
                            "notice_cannot_start",
                            {{"what", LocalizationManager::formatText(whatKey, {{"number", number}})},
                             {"reason", frontend::reasonText(started.reason())}}));
  };
}

// The order matters: the actions are complete before the menu takes them over, and whatever draws
// on the menu or looks up its objects comes after assembleMenuScreen.
void buildMainMenu(platform::Scene& scene, GameServices& services, const LevelStarts& starts) {
  platform::Engine& engine = services.engine;
  MenuActions actions{{"Play", [&engine] { engine.scenes().loadScene(SceneNames::levelSelect); }},
                      {"YourMusic", [&engine] { engine.scenes().loadScene(SceneNames::customTracksMenu); }},
                      {"Arena", [&engine] { engine.scenes().loadScene(SceneNames::arena); }},
                      {"Quit", [&engine] { engine.requestQuit(); }},
                      {"Settings", [] { openSettingsPanel(); }}};
  // The scene and the services are captured by reference; the shop is opened over this same scene
  // when the button is pressed.
  actions.emplace("Abilities", [&scene, &services] { openAbilityShop(scene, services); });
  // A start that is not provided gets no entry here, and a button asking for it only leaves a
  // warning in the log.
  if (starts.quickBattle)
    actions.emplace("QuickBattle", startOrExplain(scene, starts.quickBattle, "notice_quick_battle"));
  if (starts.tutorial) actions.emplace("Tutorial", startOrExplain(scene, starts.tutorial, "notice_tutorial"));
  const MenuSceneData data = loadMenuSceneData(SceneNames::mainMenu);
  // Made before the menu so that its button can reach it.
  content::TournamentLoader* events = addTournamentLoader(scene, services, data.tournamentBanner);
  // A null loader means that there are no tournaments to offer, so the action and the banner below
  // are both left out.
  if (events != nullptr) actions.emplace("Tournaments", [events] { events->openTournaments(); });
  ensureAbilityManager(scene, services.preferences, platform::Resources::shared());
  // The table is moved into the menu here; actions added to it afterwards would have no effect.
  frontend::MenuScreen& menu = assembleMenuScreen(scene, services, data, std::move(actions));
  // Looks for the "Background" object that assembleMenuScreen has just created.
  addBackdropParallax(scene, services);
  if (services.storageProblem) showStorageNotice(menu, data.storageNotice, *services.storageProblem);
  showMusicPanel(scene, services, menu, data.musicPanel);
  if (events != nullptr) {
    // The loader was made before the menu, so its way of showing messages can be connected only
    // now.
    events->showMessage = [&menu](const std::string& text) { showNotice(menu, text); };
    addTournamentBanner(*events, menu, data.tournamentBanner);
  }
  addSettingsPanel(scene, services, menu);
}

// The level select's controls on the data's own menu (its Back button).
void buildLevelSelect(platform::Scene& scene, GameServices& services, const LevelStarts& starts) {
  platform::Engine& engine = services.engine;
  const MenuSceneData data = loadMenuSceneData(SceneNames::levelSelect);
  MenuActions actions{{"Back", [&engine] { engine.scenes().loadScene(SceneNames::mainMenu); }}};
  frontend::MenuScreen& menu = assembleMenuScreen(scene, services, data, std::move(actions));
  // Adds to the menu just assembled, so the scene data needs to supply only what surrounds these
  // controls.
  addLevelSelect(scene, services, menu, starts);
  showMusicPanel(scene, services, menu, data.musicPanel);
}

// The file browser over the sandbox menu; a chosen file is named in the menu's notice line.
void openSandboxBrowser(platform::Scene& scene, GameServices& services) {
  platform::Object* ui = scene.find("Interface");
  // There is nothing to open the browser over when the scene has no interface object.
  if (ui == nullptr) return;
  auto* menu = ui->getComponent<frontend::MenuScreen>();
  openFileBrowserOver(scene, *ui, services, {".mp3", ".wav", ".flac", ".ogg"},
                      [menu](const std::string& path) {
                        // The menu is held as a plain pointer, so this callback must not be used
                        // after the scene has gone. Choosing another file replaces the notice,
                        // because showNotice reuses its line.
                        showNotice(*menu, LocalizationManager::formatText("notice_chosen", {{"path", path}}));
                      });
}

// Browsing here only names the chosen file; the visualizer is built once from the song passed in
// with the starts.
void buildSandbox(platform::Scene& scene, GameServices& services, const LevelStarts& starts) {
  platform::Engine& engine = services.engine;
  const MenuSceneData data = loadMenuSceneData(SceneNames::sandbox);
  assembleMenuScreen(scene, services, data,
                     {{"Back", [&engine] { engine.scenes().loadScene(SceneNames::mainMenu); }},
                      {"Browse", [&scene, &services] { openSandboxBrowser(scene, services); }}});
  // A copy, because the loaded data is const and the tempo may be replaced.
  frontend::BeatPulseLayout pulse = data.beatPulse;
  // The pulse follows the song when the visualizer returns one; otherwise the tempo from the scene
  // data stays.
  if (const auto song = buildSandboxVisualizer(scene, services, starts.song)) pulse.bpm = song->bpm;
  scene.createObject("BeatPulse")
      .addComponent<frontend::BeatPulse>(platform::Rect{0, 0, services.screenWidth, services.screenHeight},
                                         data.screen.theme, pulse);
}

// The calibration under a menu of its own whose Done (Escape, the pad's east button) returns
// to the main menu.
void buildCalibrationScene(platform::Scene& scene, GameServices& services) {
  platform::Engine& engine = services.engine;
  const MenuSceneData data = loadMenuSceneData(SceneNames::calibration);
  // Assembled before the calibration so that a failure has a menu to be shown on and Done still
  // leads back.
  frontend::MenuScreen& menu = assembleMenuScreen(
      scene, services, data, {{"Done", [&engine] { engine.scenes().loadScene(SceneNames::mainMenu); }}});
  // A failed calibration does not end the scene; the reason appears in the notice line.
  if (platform::Status built = buildCalibration(scene, services); !built)
    showNotice(menu, LocalizationManager::formatText(
                         "notice_cannot_start", {{"what", LocalizationManager::getText("notice_calibration")},
                                                 {"reason", frontend::reasonText(built.reason())}}));
}

}  // namespace

// `services` is captured by reference in every builder, so it must outlive the registered scenes.
void registerMenuScenes(GameServices& services, LevelStarts starts) {
  platform::SceneManager& scenes = services.engine.scenes();
  // The builders run after this function has returned, so those that need the starts share one
  // immutable copy.
  auto shared = std::make_shared<const LevelStarts>(std::move(starts));
  scenes.registerScene(std::string(SceneNames::mainMenu), {[&services, shared](platform::Scene& scene) {
                         buildMainMenu(scene, services, *shared);
                       }});
  scenes.registerScene(std::string(SceneNames::levelSelect), {[&services, shared](platform::Scene& scene) {
                         buildLevelSelect(scene, services, *shared);
                       }});
  // This builder and the ones for custom tracks, tournaments and the arena take no starts, so they
  // capture the services alone.
  scenes.registerScene(std::string(SceneNames::calibration),
                       {[&services](platform::Scene& scene) { buildCalibrationScene(scene, services); }});
  scenes.registerScene(std::string(SceneNames::sandbox), {[&services, shared](platform::Scene& scene) {
                         buildSandbox(scene, services, *shared);
                       }});
  scenes.registerScene(std::string(SceneNames::customTracksMenu),
                       {[&services](platform::Scene& scene) { buildCustomTracksMenu(scene, services); }});
  scenes.registerScene(std::string(SceneNames::tournamentMenu),
                       {[&services](platform::Scene& scene) { buildTournamentMenu(scene, services); }});
  scenes.registerScene(std::string(SceneNames::arena),
                       {[&services](platform::Scene& scene) { buildArenaScreen(scene, services); }});
}

}  // namespace dojo::app
