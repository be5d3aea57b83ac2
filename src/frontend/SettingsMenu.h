// The settings panel over a menu screen. Its first page holds the two volume sliders, the
// resolution dropdown with the fullscreen toggle and Apply, the language dropdown and Calibrate;
// its second page (showSubPanel) the key bindings. At scene start it loads the stored screen
// mode, volumes and key bindings, resets the gamepad flag and unlocks the menu buttons that wait
// for calibration and the tutorial. While open, the menu behind it takes no input. One per menu
// scene, reached through current(). Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/MenuTheme.h"
#include "frontend/SettingsHooks.h"
#include "frontend/SettingsLayout.h"
#include "frontend/UiCanvasComponent.h"

namespace dojo::platform {
class CanvasGroup;
class Dropdown;
class Mixer;
class Preferences;
class Slider;
class Text;
class Toggle;
}  // namespace dojo::platform

namespace dojo::session {
class GameSession;
}

namespace dojo::frontend {

class KeyBindingPanel;
class MenuScreen;

class SettingsMenu : public UiCanvasComponent {
 public:
  // `menu` is the screen whose gated buttons this unlocks and which sleeps while the panel is
  // open; null for none.
  SettingsMenu(const platform::Input& input, platform::Rect screen, platform::Preferences& preferences,
               platform::Mixer& mixer, session::GameSession& session, SettingsLayout layout, MenuTheme theme,
               SettingsHooks hooks, MenuScreen* menu);
  ~SettingsMenu() override;

  static SettingsMenu* current();

  void openSettings();
  void closeSettings();
  void applyVolumes();
  void applyResolution();
  // The key page instead of the first one.
  void showSubPanel();
  void showFirstPage();
  bool isGamepadAvailable() const;

  bool isOpen() const { return open_; }
  bool showsKeyPage() const;
  // The first page's defaults: volumes, screen mode and language.
  void restoreDefaults();
  // A key binding changed: the next close warns again about a fight action without a key.
  void bindingsChanged() { warned_ = false; }

  const SettingsLayout& layout() const { return layout_; }
  // Shows the text of the key (Interface sheet) in the target, again on every language switch.
  void localize(platform::Text& target, const std::string& key);
  const MenuTheme& theme() const { return theme_; }
  platform::Preferences& preferences() { return preferences_; }
  session::GameSession& session() { return session_; }
  KeyBindingPanel& keyPanel() { return *keys_; }
  platform::Slider& soundSlider() { return *sound_; }
  platform::Slider& musicSlider() { return *music_; }
  platform::Dropdown& resolutionDropdown() { return *resolution_; }
  platform::Toggle& fullscreenToggle() { return *fullscreen_; }
  platform::Dropdown& languageDropdown() { return *language_; }
  const platform::Text& calibrationHint() const { return *hint_; }
  // The panel's line for warnings (an unbound action, no calibration screen); empty when quiet.
  const platform::Text& warning() const { return *warning_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void build();
  platform::Text& addLabel(platform::UiElement& page, float y, const std::string& key);
  void loadResolution();
  void fillResolutions(bool fullscreen);
  void loadLanguage();
  void chooseLanguage(int index);
  void applyStoredVolumes();
  void unlockMenu();
  void say(const std::string& text);
  void click();

  platform::Preferences& preferences_;
  platform::Mixer& mixer_;
  session::GameSession& session_;
  SettingsLayout layout_;
  MenuTheme theme_;
  SettingsHooks hooks_;
  MenuScreen* menu_;
  bool open_ = false;
  bool warned_ = false;

  platform::CanvasGroup* group_ = nullptr;
  platform::UiElement* firstPage_ = nullptr;
  platform::UiElement* keyPage_ = nullptr;
  platform::Slider* sound_ = nullptr;
  platform::Slider* music_ = nullptr;
  platform::Dropdown* resolution_ = nullptr;
  platform::Toggle* fullscreen_ = nullptr;
  platform::Dropdown* language_ = nullptr;
  platform::Text* hint_ = nullptr;
  platform::Text* warning_ = nullptr;
  std::unique_ptr<KeyBindingPanel> keys_;
};

}  // namespace dojo::frontend
