/*
 * Builds the settings panel in code and ties its controls to the stored preferences, the mixer,
 * the session's key bindings and the hooks. Two pages, the general settings and the keys, share
 * one group that stays hidden until openSettings; closeSettings hides it again and gives input
 * back to the menu. Volumes take effect and are stored as a slider moves, a language as soon as it
 * is picked, while the resolution and fullscreen wait for Apply. Stored values are put into
 * controls without notifying, so that loading them does not count as a player's change.
 */
#include "frontend/SettingsMenu.h"

#include <algorithm>

#include "frontend/KeyBindingPanel.h"
#include "frontend/LocalizationManager.h"
#include "frontend/LocalizedText.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuScreen.h"
#include "frontend/PlayerSettings.h"
#include "platform/audio/Mixer.h"
#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/services/Advertising.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "session/GameSession.h"
#include "session/KeyBindings.h"
#include "session/Volume.h"

namespace dojo::frontend {

using platform::Rect;
using session::VolumeKind;
using Keys = PlayerSettingKeys;

namespace {

// Set by the constructor, so the panel built last is the one current() returns; null before the
// first.
SettingsMenu* currentMenu = nullptr;

// Gives -1 for a text that is not listed, which the dropdowns here take as "nothing chosen". Of
// duplicates the first counts.
int indexOf(const std::vector<std::string>& options, const std::string& text) {
  const auto it = std::find(options.begin(), options.end(), text);
  return it == options.end() ? -1 : static_cast<int>(it - options.begin());
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// The preferences, mixer and session are kept by reference and must outlive the panel. The menu
// may be null: the panel then works alone, with no buttons to gate and no input to hand over.
SettingsMenu::SettingsMenu(const platform::Input& input, Rect screen, platform::Preferences& preferences,
                           platform::Mixer& mixer, session::GameSession& session, SettingsLayout layout,
                           MenuTheme theme, SettingsHooks hooks, MenuScreen* menu)
    : UiCanvasComponent(input, screen),
      preferences_(preferences),
      mixer_(mixer),
      session_(session),
      layout_(std::move(layout)),
      theme_(theme),
      hooks_(std::move(hooks)),
      menu_(menu) {
  drawOrder = 200;
  currentMenu = this;
}

SettingsMenu::~SettingsMenu() {
  // A newer panel may already have taken this place, and clearing it then would lose that one.
  if (currentMenu == this) currentMenu = nullptr;
}

SettingsMenu* SettingsMenu::current() { return currentMenu; }

void SettingsMenu::awake() { build(); }

// The LocalizedText goes on this panel's own object, not on the element, and refers to the text it
// fills by key.
void SettingsMenu::localize(platform::Text& target, const std::string& key) {
  object().addComponent<LocalizedText>(target, key);
}

platform::Text& SettingsMenu::addLabel(platform::UiElement& page, float y, const std::string& key) {
  auto& label = page.add<platform::Text>(Rect{40, y, 300, layout_.rowHeight});
  localize(label, key);
  label.size = layout_.textSize;
  label.color = theme_.mutedText;
  return label;
}

// Creates the controls and keeps pointers to those used later, so it must run before start,
// openSettings or update. Positions inside a page count from the panel's corner. With the default
// layout (600 high, rows of 52) the bottom buttons stand at 600 - 52 - 20 = 528.
void SettingsMenu::build() {
  platform::UiElement& root = canvas().root();
  group_ = &root.add<platform::CanvasGroup>(root.rect);
  group_->name = "SettingsPanel";
  // The menu behind is dimmed and takes no pointer.
  auto& veil = group_->add<platform::Image>(root.rect);
  veil.color = {0, 0, 0, 150};
  veil.raycastTarget = true;
  auto& backdrop = group_->add<platform::Image>(layout_.panel);
  backdrop.color = layout_.panelColor;
  backdrop.raycastTarget = true;
  const Rect page{layout_.panel.x, layout_.panel.y, layout_.panel.w, layout_.panel.h};
  firstPage_ = &group_->add<platform::UiElement>(page);
  firstPage_->name = "SettingsPage";
  keyPage_ = &group_->add<platform::UiElement>(page);
  keyPage_->name = "KeysPage";
  const SettingsTexts& texts = layout_.texts;
  const float row = layout_.rowHeight;
  const float w = layout_.panel.w;
  const float bottom = layout_.panel.h - row - 20;

  for (auto [element, title] : {std::pair{firstPage_, &texts.title}, std::pair{keyPage_, &texts.keysTitle}}) {
    auto& heading = element->add<platform::Text>(Rect{0, 20, w, layout_.titleSize * 1.4f});
    localize(heading, *title);
    heading.size = layout_.titleSize;
    heading.color = theme_.text;
    heading.align = platform::TextAlign::Center;
  }

  auto button = [this, row](platform::UiElement& on, Rect rect, const std::string& key, std::string name,
                            std::function<void()> action) -> MenuButton& {
    (void)row;
    auto& made = on.add<MenuButton>(rect, theme_, std::string(), layout_.textSize * 0.9f);
    localize(made.label(), key);
    made.name = std::move(name);
    made.onClick = std::move(action);
    return made;
  };
  auto slider = [this, row](float y, const std::string& label, const char* name) {
    addLabel(*firstPage_, y, label);
    auto& made = firstPage_->add<platform::Slider>(Rect{360, y + (row - 24) / 2, 380, 24});
    made.name = name;
    made.fillColor = theme_.accent;
    made.trackColor = theme_.button;
    // Set before the handler and without notifying: applyVolumes reads both sliders, and music_ is
    // still unset while the first one is made.
    made.setValueWithoutNotify(layout_.defaultVolume);
    made.onValueChanged = [this](float) { applyVolumes(); };
    return &made;
  };
  auto dropdown = [this, row](float y, const char* name) {
    auto& made = firstPage_->add<platform::Dropdown>(Rect{360, y + 6, 240, row - 12});
    made.name = name;
    made.textSize = layout_.textSize * 0.8f;
    return &made;
  };

  // y runs down the page, and a `y += row` inside a call moves it for the calls after it, so the
  // order of these statements is the layout. By default the rows start at 100, 152, 204, 256 and
  // 308, the calibrate button at 308 + 58 = 366 and the hint at 366 + 46 = 412.
  float y = 100;
  sound_ = slider(y, texts.soundVolume, "SoundVolume");
  music_ = slider(y += row, texts.musicVolume, "MusicVolume");
  addLabel(*firstPage_, y += row, texts.resolution);
  resolution_ = dropdown(y, "Resolution");
  button(*firstPage_, Rect{620, y + 6, 120, row - 12}, texts.apply, "Apply", [this] { applyResolution(); });
  addLabel(*firstPage_, y += row, texts.fullscreen);
  fullscreen_ = &firstPage_->add<platform::Toggle>(Rect{360, y + (row - 32) / 2, 32, 32});
  fullscreen_->name = "Fullscreen";
  fullscreen_->checkColor = theme_.accent;
  addLabel(*firstPage_, y += row, texts.language);
  language_ = dropdown(y, "Language");
  language_->onValueChanged = [this](int index) { chooseLanguage(index); };
  button(*firstPage_, Rect{360, y += row + 6, 240, row - 12}, texts.calibrate, "Calibrate", [this] {
    click();
    // An unset hook and one that answers false end alike: the panel stays and says there is no
    // calibration.
    if (!hooks_.openCalibration || !hooks_.openCalibration())
      say(LocalizationManager::getText(layout_.texts.noCalibration));
  });
  hint_ = &firstPage_->add<platform::Text>(Rect{40, y += row - 6, w - 80, row});
  localize(*hint_, texts.calibrationHint);
  hint_->name = "CalibrationHint";
  hint_->size = layout_.textSize * 0.8f;
  hint_->color = theme_.accentSecondary;
  hint_->align = platform::TextAlign::Center;

  // Three equal columns between margins of 40: a width of 800 gives 720 / 3 = 240 each, so buttons
  // 230 wide at 40, 280 and 520.
  const float third = (w - 80) / 3;
  for (auto [page, first] : {std::pair{firstPage_, true}, std::pair{keyPage_, false}}) {
    if (first)
      button(*page, Rect{40, bottom, third - 10, row}, texts.controls, "Controls", [this] {
        click();
        showSubPanel();
      });
    else
      button(*page, Rect{40, bottom, third - 10, row}, texts.done, "Done", [this] {
        click();
        showFirstPage();
      });
    button(*page, Rect{40 + third, bottom, third - 10, row}, texts.defaults, "Defaults", [this, first] {
      click();
      if (first)
        restoreDefaults();
      else
        keys_->restoreDefaults();
    });
    button(*page, Rect{40 + 2 * third, bottom, third - 10, row}, texts.close, "Close",
           [this] { closeSettings(); });
  }
  // Belongs to the group rather than to a page, so it shows on both; that is why the page's own
  // corner is added here. It takes the row just above the bottom buttons.
  warning_ = &group_->add<platform::Text>(Rect{page.x + 40, page.y + bottom - row, w - 80, row});
  warning_->name = "SettingsWarning";
  warning_->size = layout_.textSize * 0.8f;
  warning_->color = theme_.accent;
  warning_->align = platform::TextAlign::Center;

  keys_ = std::make_unique<KeyBindingPanel>(*this, *keyPage_);
  // Starts closed, in the same state closeSettings leaves behind.
  group_->alpha = 0;
  group_->interactable = false;
  group_->blocksRaycasts = false;
  group_->hide();
}

void SettingsMenu::start() {
  loadResolution();
  // Ticking the box only refills the size list; the window changes when Apply is pressed.
  fullscreen_->onValueChanged = [this](bool on) { fillResolutions(on); };
  if (hooks_.resumeMusic) hooks_.resumeMusic();
  unlockMenu();
  applyStoredVolumes();
  // A gamepad choice stored as "true" does not outlast a start: it is switched off before the key
  // bindings are loaded.
  if (preferences_.getString(Keys::gamepad) == "true") preferences_.setString(Keys::gamepad, "false");
  session::loadKeyBindings(preferences_, session_);
  platform::Advertising::shared().showAdvertisement("settings");
  loadLanguage();
}

// The fullscreen flag comes first because it decides which sizes are listed, and the stored text
// is then looked up among them. A well-formed size that is not on offer leaves nothing chosen,
// without a warning.
void SettingsMenu::loadResolution() {
  const bool fullscreen = preferences_.getString(Keys::fullscreen) == "true";
  fullscreen_->setIsOnWithoutNotify(fullscreen);
  fillResolutions(fullscreen);
  if (!preferences_.hasKey(Keys::resolution)) return;
  const std::string stored = preferences_.getString(Keys::resolution);
  if (!parseResolution(stored)) {
    platform::log::warning("The stored resolution \"" + stored +
                           "\" is not \"width x height\"; none is chosen");
    return;
  }
  resolution_->setValueWithoutNotify(indexOf(resolution_->options(), stored));
}

void SettingsMenu::fillResolutions(bool fullscreen) {
  // The chosen text stays chosen where the new list has it; an index would point elsewhere.
  const std::string chosen = resolution_->selectedText();
  // The old index is dropped before the options change, so it never points into the new list. A
  // size at index 3 of the old list and 1 of the new one ends up chosen at 1; one that is missing
  // ends at -1.
  resolution_->setValueWithoutNotify(-1);
  resolution_->setOptions(offeredResolutions(
      fullscreen, hooks_.displaySizes ? hooks_.displaySizes() : std::vector<Resolution>{}));
  resolution_->setValueWithoutNotify(indexOf(resolution_->options(), chosen));
}

void SettingsMenu::loadLanguage() {
  const std::vector<std::string> offered = hooks_.languages ? hooks_.languages() : std::vector<std::string>{};
  language_->setValueWithoutNotify(-1);
  language_->setOptions(offered);
  // The hook's answer goes before the stored preference, which is read only when the hook is
  // unset.
  const auto stored = hooks_.currentLanguage ? std::optional<std::string>(hooks_.currentLanguage())
                                             : storedLanguage(preferences_, offered);
  const int at = stored ? indexOf(offered, *stored) : -1;
  // An unknown language shows the first one offered, and an empty list shows none. This only moves
  // the dropdown; nothing is switched or stored.
  language_->setValueWithoutNotify(at >= 0 ? at : (offered.empty() ? -1 : 0));
}

void SettingsMenu::chooseLanguage(int index) {
  click();
  const std::vector<std::string>& offered = language_->options();
  if (index < 0 || index >= static_cast<int>(offered.size())) return;
  const std::string& name = offered[static_cast<std::size_t>(index)];
  if (!hooks_.setLanguage || !hooks_.setLanguage(name)) {
    // Logged before loadLanguage, which replaces the options that name may refer into. The reload
    // then takes the dropdown back from the refused choice.
    platform::log::warning("The language \"" + name + "\" cannot be used");
    loadLanguage();
    return;
  }
  if (!hooks_.currentLanguage) preferences_.setString(Keys::language, name);
}

void SettingsMenu::applyStoredVolumes() {
  for (VolumeKind kind : {VolumeKind::Sound, VolumeKind::Music}) {
    // A kind with nothing stored leaves the mixer as it is. The sliders are not touched here;
    // openSettings sets them.
    if (const auto volume = storedVolume(preferences_, kind))
      mixer_.setFloat(session::volumeMixerParameter(kind), session::volumeToDecibels(kind, *volume));
  }
}

// Only the presence of the two keys counts, not their values. An action in both lists needs both:
// calibrated but without the tutorial it stays locked. It is then visited twice, with the same
// result.
void SettingsMenu::unlockMenu() {
  if (menu_ == nullptr) return;
  const bool calibrated = preferences_.hasKey(Keys::inputDelay);
  const bool tutored = preferences_.hasKey(Keys::tutorialCompleted);
  std::vector<std::string> gated = layout_.calibrationGated;
  gated.insert(gated.end(), layout_.tutorialGated.begin(), layout_.tutorialGated.end());
  for (const std::string& action : gated) {
    MenuButton* button = menu_->buttonForAction(action);
    if (button == nullptr) continue;
    const bool usable = (calibrated || !contains(layout_.calibrationGated, action)) &&
                        (tutored || !contains(layout_.tutorialGated, action));
    button->interactable = usable;
    button->label().color = usable ? layout_.enabledLabel : layout_.disabledLabel;
  }
  if (calibrated) hint_->hide();
  // The focus goes to a button that can be used.
  platform::UiCanvas& menuCanvas = menu_->canvas();
  // Must follow the loop above, which decides what is interactable. Only the root's direct
  // children are tried, in order; if none is usable the focus stays where it was.
  if (menuCanvas.selected() != nullptr && !menuCanvas.selected()->isInteractable()) {
    for (const auto& child : menuCanvas.root().children()) {
      auto* candidate = dynamic_cast<MenuButton*>(child.get());
      if (candidate != nullptr && candidate->isInteractable()) {
        menuCanvas.setSelected(candidate);
        menuCanvas.defaultSelected = candidate;
        break;
      }
    }
  }
}

void SettingsMenu::openSettings() {
  click();
  open_ = true;
  // Reset here alone, so the warning about unbound keys holds up closing once per opening, even if
  // the player changes pages in between.
  warned_ = false;
  group_->show();
  group_->alpha = 1;
  group_->interactable = true;
  group_->blocksRaycasts = true;
  showFirstPage();
  for (auto [slider, kind] : {std::pair{sound_, VolumeKind::Sound}, std::pair{music_, VolumeKind::Music}}) {
    // Notifying here would run applyVolumes, which clicks and writes both volumes back.
    if (const auto volume = storedVolume(preferences_, kind)) slider->setValueWithoutNotify(*volume);
  }
  // Keeps the menu behind from reacting to the same keys; closeSettings undoes it.
  if (menu_ != nullptr) menu_->takesInput = false;
  platform::Advertising::shared().showAdvertisement("settings");
}

// May leave the panel open. With two fight actions unbound, the first call shows both names joined
// by ", " and returns; the second closes. Slots that are not fight actions are not checked.
void SettingsMenu::closeSettings() {
  click();
  std::string unbound;
  for (BindingSlot slot : allBindingSlots) {
    if (!isFightAction(slot) || sessionBinding(session_, slot) != platform::KeyCode::None) continue;
    if (!unbound.empty()) unbound += ", ";
    // The slot's number is the index into the labels, so they must keep the order of BindingSlot;
    // a list that is too short makes at() throw.
    unbound += LocalizationManager::getText(layout_.texts.slots.at(static_cast<std::size_t>(slot)));
  }
  if (!unbound.empty() && !warned_) {
    // Once: a second close leaves the action without a key, as the player chose.
    warned_ = true;
    say(LocalizationManager::formatText(layout_.texts.unboundWarning, {{"actions", unbound}}));
    return;
  }
  open_ = false;
  group_->alpha = 0;
  group_->interactable = false;
  group_->blocksRaycasts = false;
  group_->hide();
  canvas().setSelected(nullptr);
  if (menu_ != nullptr) menu_->takesInput = true;
}

// Stores and applies both volumes whichever slider moved. With nothing stored and both sliders at
// 1, moving the sound to 0.5 stores 0.5 for sound and 1 for music.
void SettingsMenu::applyVolumes() {
  click();
  for (auto [slider, kind] : {std::pair{sound_, VolumeKind::Sound}, std::pair{music_, VolumeKind::Music}}) {
    preferences_.setFloat(session::volumePreferenceKey(kind), slider->value());
    mixer_.setFloat(session::volumeMixerParameter(kind), session::volumeToDecibels(kind, slider->value()));
  }
}

void SettingsMenu::applyResolution() {
  click();
  const std::string text = resolution_->selectedText();
  const auto size = parseResolution(text);
  // With no readable size chosen nothing is applied, and the fullscreen choice is not stored
  // either.
  if (!size) return;
  const bool fullscreen = fullscreen_->isOn();
  if (hooks_.applyWindow) hooks_.applyWindow(*size, fullscreen);
  preferences_.setString(Keys::fullscreen, fullscreen ? "true" : "false");
  preferences_.setString(Keys::resolution, text);
}

void SettingsMenu::showSubPanel() {
  firstPage_->hide();
  keyPage_->show();
  keys_->openKeyBindings();
  say({});
  // Found by name, so this must match the name the key page gives that button. If it is missing or
  // not selectable the cast gives null and nothing is selected.
  canvas().setSelected(dynamic_cast<platform::Selectable*>(keyPage_->find("Rebind.Left")));
}

void SettingsMenu::showFirstPage() {
  keyPage_->hide();
  firstPage_->show();
  say({});
  canvas().setSelected(sound_);
}

// Closing from the key page leaves that page marked visible inside the hidden group, so open_ has
// to be checked as well.
bool SettingsMenu::showsKeyPage() const { return open_ && keyPage_->visible; }

bool SettingsMenu::isGamepadAvailable() const { return hooks_.gamepadAvailable && hooks_.gamepadAvailable(); }

// Resets the preferences, then brings the controls and the mixer in line by hand, since setting a
// control without notifying runs no handler. The window itself is not changed here.
void SettingsMenu::restoreDefaults() {
  resetSoundAndScreen(preferences_);
  for (auto [slider, kind] : {std::pair{sound_, VolumeKind::Sound}, std::pair{music_, VolumeKind::Music}}) {
    slider->setValueWithoutNotify(layout_.defaultVolume);
    mixer_.setFloat(session::volumeMixerParameter(kind),
                    session::volumeToDecibels(kind, layout_.defaultVolume));
  }
  fullscreen_->setIsOnWithoutNotify(false);
  // Cleared first, because fillResolutions would otherwise carry the chosen size over into the new
  // list.
  resolution_->setValueWithoutNotify(-1);
  fillResolutions(false);
  loadLanguage();
  if (hooks_.setLanguage && !language_->options().empty()) hooks_.setLanguage(language_->options().front());
}

// One line serves both the unbound keys warning and the calibration message. Changing pages clears
// it with an empty text.
void SettingsMenu::say(const std::string& text) { warning_->text = text; }

void SettingsMenu::click() {
  if (hooks_.click) hooks_.click();
}

// A closed panel passes no input on, neither to the key page nor to its controls.
void SettingsMenu::update() {
  if (!open_) return;
  // While a key is awaited the key page alone takes the keyboard.
  keys_->update(input());
  if (keys_->listening()) return;
  const bool back =
      input().keyDown(platform::KeyCode::Escape) || input().buttonDown(platform::ControllerButton::East);
  const platform::Dropdown* dropdownOpen =
      resolution_->isListOpen() ? resolution_ : (language_->isListOpen() ? language_ : nullptr);
  // With a dropdown list open, back is left to the canvas update below. Otherwise it goes one
  // step: from the keys to the first page, from there to closing, which may only warn. Returning
  // at once keeps the same press from reaching the controls too.
  if (back && dropdownOpen == nullptr) {
    if (showsKeyPage())
      showFirstPage();
    else
      closeSettings();
    return;
  }
  UiCanvasComponent::update();
}

}  // namespace dojo::frontend
