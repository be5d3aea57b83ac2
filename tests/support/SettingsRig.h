// A main-menu-like screen with its settings panel in a fresh engine, driven by scripted input,
// with the hooks recorded: what frontend tests of the settings and the key page share.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/KeyBindingPanel.h"
#include "frontend/MenuScreen.h"
#include "frontend/SettingsMenu.h"
#include "platform/audio/Mixer.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "session/GameSession.h"
#include "support/TempFolder.h"

namespace dojo::frontend::test {

// Builds a small menu screen and its settings panel on top of a preferences file in a temporary
// folder, then lets a test script input and step the engine through frames(). The hooks write into
// the rig's own vectors and read its flags, so a test sets a flag, runs frames and looks at what
// was recorded. The session, menu and settings pointers refer to components created on the
// engine's scene objects, so they are not deleted here. The folder is declared first and so
// outlives the open preferences.
struct SettingsRig {
  platform::test::TempFolder folder;
  std::unique_ptr<platform::Preferences> preferences;
  platform::Engine engine;
  platform::Input input;
  platform::ScriptedInput script;
  platform::Mixer mixer{1000};
  session::GameSession* session = nullptr;
  MenuScreen* menu = nullptr;
  SettingsMenu* settings = nullptr;
  std::vector<std::pair<Resolution, bool>> windows;
  std::vector<std::string> languageCalls;
  bool languageAccepted = true;
  bool gamepad = false;
  std::vector<Resolution> displaySizes;  // none: the display lists none

  // `seed` fills the preferences before the screen starts.
  explicit SettingsRig(const std::function<void(platform::Preferences&)>& seed = {}) {
    preferences = std::make_unique<platform::Preferences>(folder / "preferences.db");
    // Seeding comes before any component is created, so the panel never sees the preferences
    // without the seeded values.
    if (seed) seed(*preferences);
    platform::Scene& scene = engine.scenes().activeScene();
    session = &scene.createObject("GameSession").addComponent<session::GameSession>();
    MenuScreenLayout layout;
    layout.buttons = {
        {"Play", "Play"}, {"Quick Battle", "QuickBattle"}, {"Tutorial", "Tutorial"}, {"Quit", "Quit"}};
    const platform::Rect screen{0, 0, 1280, 720};
    menu = &scene.createObject("Interface").addComponent<MenuScreen>(input, screen, layout);
    SettingsLayout settingsLayout;
    // The gates match the second string of a button entry, so "QuickBattle" and not "Quick
    // Battle". Play is in both lists, Quit in neither.
    settingsLayout.calibrationGated = {"Play", "QuickBattle", "Tutorial"};
    settingsLayout.tutorialGated = {"Play"};
    SettingsHooks hooks;
    hooks.languages = [] { return std::vector<std::string>{"English", "Deutsch"}; };
    // The call is recorded even when languageAccepted is false, so a test can check a refused
    // choice too.
    hooks.setLanguage = [this](const std::string& name) {
      languageCalls.push_back(name);
      return languageAccepted;
    };
    hooks.applyWindow = [this](Resolution size, bool fullscreen) { windows.emplace_back(size, fullscreen); };
    hooks.gamepadAvailable = [this] { return gamepad; };
    hooks.displaySizes = [this] { return displaySizes; };
    settings = &scene.createObject("Settings")
                    .addComponent<SettingsMenu>(input, screen, *preferences, mixer, *session, settingsLayout,
                                                MenuTheme{}, hooks, menu);
    frames(1);  // start
  }
  // Input is polled before the engine runs, so what is scripted for a frame is seen in that same
  // frame. frames(30) hands the engine half a second.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      script.pollFrame(input);
      engine.runFrame(1.0 / 60);
    }
  }
  std::uint64_t now() const { return script.frame(); }
  KeyBindingPanel& keys() { return settings->keyPanel(); }
  std::string label(BindingSlot slot) { return keys().label(slot).text; }
  platform::KeyCode binding(BindingSlot slot) { return sessionBinding(*session, slot); }
};

}  // namespace dojo::frontend::test
