/*
 * Assembles the settings panel of a menu scene. It fills a set of hooks that let the panel reach
 * languages, music, window, calibration and controllers, adds the gamepad hint and its view, and
 * then creates the panel with those hooks and a click sound. The hooks run long after the assembly
 * has returned, and several keep references to the services, which must therefore outlive the
 * scene's panel.
 */
#include "app/SettingsAssembly.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "app/SettingsSceneData.h"
#include "frontend/FocusClickSound.h"
#include "frontend/GamepadView.h"
#include "frontend/LocalizationManager.h"
#include "frontend/LocalizedText.h"
#include "frontend/MenuScreen.h"
#include "frontend/SettingsMenu.h"
#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Text.h"
#include "session/GameSession.h"
#include "session/MenuAudio.h"
#include "session/SceneNames.h"

namespace dojo::app {

void addSettingsPanel(platform::Scene& scene, GameServices& services, frontend::MenuScreen& menu) {
  SettingsSceneData data = loadSettingsSceneData();
  session::GameSession* game = session::GameSession::instance();
  // A session that already exists is reused; one is created only when the scene is opened without
  // any, because the panel takes it by reference.
  if (game == nullptr) game = &scene.createObject("GameSession").addComponent<session::GameSession>();

  frontend::SettingsHooks hooks;
  // The languages the text tables offer, by their titles; the choice is kept as its code.
  hooks.languages = [] {
    std::vector<std::string> titles;
    for (const frontend::LanguageInfo& language : frontend::LocalizationManager::availableLanguages())
      titles.push_back(language.title);
    return titles;
  };
  // The panel knows languages by title, so the title is turned back into its code here. A title
  // that no language carries changes nothing and returns false.
  hooks.setLanguage = [](const std::string& title) {
    for (const frontend::LanguageInfo& language : frontend::LocalizationManager::availableLanguages())
      if (language.title == title) return frontend::LocalizationManager::setLanguage(language.code);
    return false;
  };
  // The way back from code to title. A code that is not in the list is returned as it is, so the
  // panel still has a text to show.
  hooks.currentLanguage = [] {
    const std::string code = frontend::LocalizationManager::currentLanguage();
    for (const frontend::LanguageInfo& language : frontend::LocalizationManager::availableLanguages())
      if (language.code == code) return language.title;
    return code;
  };
  // The settings open over the menu with its music going on (a fight may have paused it).
  hooks.resumeMusic = [] {
    if (auto* audio = session::MenuAudio::instance()) audio->resumeMenuMusic();
  };
  hooks.applyWindow = [&services](frontend::Resolution size, bool fullscreen) {
    // The host may leave this function unset; the choice then has no effect on the window.
    if (services.setWindowMode) services.setWindowMode(size.width, size.height, fullscreen);
  };
  // Without a host function the list is empty, so the caller must cope with no sizes at all.
  hooks.displaySizes = [&services] {
    std::vector<frontend::Resolution> sizes;
    if (services.displaySizes)
      for (const platform::DisplaySize& size : services.displaySizes())
        sizes.push_back({size.width, size.height});
    return sizes;
  };
  platform::Engine& engine = services.engine;
  hooks.openCalibration = [&engine] {
    // Asked before loading, so that a build without the calibration scene answers false and leaves
    // the settings open.
    if (!engine.scenes().hasScene(session::SceneNames::calibration)) {
      platform::log::warning("No calibration scene to open; the settings stay");
      return false;
    }
    return engine.scenes().loadScene(session::SceneNames::calibration);
  };
  const platform::Input& input = services.input;
  hooks.gamepadAvailable = [&input] {
    // Only the first name decides: an empty list, or one that starts with an empty name, counts as
    // no gamepad.
    const auto& names = input.controllerNames();
    return !names.empty() && !names.front().empty();
  };
  // The hint below is placed from the bottom edge: on a screen 720 high it starts at 692 and ends
  // at 718.
  const platform::Rect screen{0, 0, services.screenWidth, services.screenHeight};
  // Below the menu's last button. Before the settings: their start puts the gamepad flag back to
  // "false".
  auto& hint = menu.canvas().root().add<platform::Text>(platform::Rect{0, screen.h - 28, screen.w, 26});
  menu.object().addComponent<frontend::LocalizedText>(hint, data.gamepadHint);
  hint.name = "GamepadHint";
  hint.align = platform::TextAlign::Center;
  hint.size = 20;
  hint.color = menu.layout().theme.mutedText;
  hint.hide();
  scene.createObject("GamepadView")
      .addComponent<frontend::GamepadView>(services.input, services.preferences, nullptr,
                                           std::vector<platform::UiElement*>{&hint}, services.showPointer);
  // The tick listens to the panel's focus and sounds for its used controls; it is made after the
  // panel it listens to.
  auto tick = std::make_shared<frontend::FocusClickSound*>(nullptr);
  // The hook shares ownership of the pointer's holder, which lives on after this function returns.
  // Until the sound component exists the holder contains null, and a click in that time does
  // nothing.
  hooks.click = [tick] {
    if (*tick != nullptr) (*tick)->click();
  };
  platform::Object& panel = scene.createObject("Settings");
  // The layout and the hooks are moved into the panel, so every hook must be set and anything
  // needed from them read before this call.
  panel.addComponent<frontend::SettingsMenu>(services.input, screen, services.preferences, services.mixer,
                                             *game, std::move(data.layout), menu.layout().theme,
                                             std::move(hooks), &menu);
  *tick = &panel.addComponent<frontend::FocusClickSound>(services.mixer, menu.layout().clickVolume);
}

void openSettingsPanel() {
  // Does nothing when no settings panel is current, so the action can be bound in any scene.
  if (frontend::SettingsMenu* settings = frontend::SettingsMenu::current()) settings->openSettings();
}

}  // namespace dojo::app
