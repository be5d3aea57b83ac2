/*
 * Builds the key page's rows and runs the rebinding, with the session holding the live bindings
 * and the preferences their stored form. A button press starts listening for one slot; update()
 * then passes each newly pressed keyboard key to capture(), which changes the session and the
 * labels. Storing and telling the parent follow once per frame with a capture. A timer sequence
 * run by the parent ends the listening. The gamepad toggle is separate and writes its own
 * preference.
 */
#include "frontend/KeyBindingPanel.h"

#include <string>

#include "frontend/KeyNameText.h"
#include "frontend/LocalizationManager.h"
#include "frontend/MenuButton.h"
#include "frontend/PlayerSettings.h"
#include "frontend/SettingsMenu.h"
#include "platform/input/Input.h"
#include "platform/objects/Time.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "session/GameSession.h"
#include "session/KeyBindings.h"

namespace dojo::frontend {

using platform::KeyCode;
using platform::Rect;

namespace {

// Duplicates are looked for in this order.
constexpr std::array<BindingSlot, 6> clearingOrder{BindingSlot::Left,  BindingSlot::Right,
                                                   BindingSlot::Down,  BindingSlot::Up,
                                                   BindingSlot::Pause, BindingSlot::Restart};

}  // namespace

KeyBindingPanel::KeyBindingPanel(SettingsMenu& parent, platform::UiElement& page) : parent_(parent) {
  const SettingsLayout& layout = parent.layout();
  const MenuTheme& theme = parent.theme();
  const float row = layout.rowHeight;
  float y = 100;
  for (BindingSlot slot : allBindingSlots) {
    // The slot's numeric value indexes both the slot texts and labels_, so the values must stay
    // within 0 to 5.
    const auto index = static_cast<std::size_t>(slot);
    auto& name = page.add<platform::Text>(Rect{40, y, 200, row});
    parent.localize(name, layout.texts.slots.at(index));
    name.size = layout.textSize;
    name.color = theme.mutedText;
    auto& label = page.add<platform::Text>(Rect{250, y, 260, row});
    label.name = "Key." + std::string(platform::enumName(slot));
    label.size = layout.textSize;
    label.color = theme.text;
    labels_[index] = &label;
    auto& button =
        page.add<MenuButton>(Rect{520, y + 6, 220, row - 12}, theme, std::string(), layout.textSize * 0.8f);
    parent.localize(button.label(), layout.texts.rebind);
    button.name = "Rebind." + std::string(platform::enumName(slot));
    // The handler keeps a pointer to this panel, so the panel must stay at its address as long as
    // the button can be clicked.
    button.onClick = [this, slot] { startRebind(slot); };
    y += row;
  }
  auto& gamepadName = page.add<platform::Text>(Rect{40, y + 10, 200, row});
  parent.localize(gamepadName, layout.texts.gamepad);
  gamepadName.size = layout.textSize;
  gamepadName.color = theme.mutedText;
  gamepad_ = &page.add<platform::Toggle>(Rect{250, y + 20, 32, 32});
  gamepad_->name = "Gamepad";
  gamepad_->checkColor = theme.accent;
  notice_ = &page.add<platform::Text>(Rect{300, y + 10, 460, row});
  parent.localize(*notice_, layout.texts.noGamepad);
  notice_->name = "GamepadNotice";
  notice_->size = layout.textSize * 0.8f;
  notice_->color = theme.accent;
  notice_->hide();
}

void KeyBindingPanel::openKeyBindings() {
  for (BindingSlot slot : allBindingSlots) showBinding(slot);
  notice_->hide();
  // The handler is detached while the stored value is put in, so opening the page does not count
  // as the player's toggling. Anything but "true" shows as off.
  gamepad_->onValueChanged = nullptr;
  gamepad_->setIsOnWithoutNotify(parent_.preferences().getString(PlayerSettingKeys::gamepad) == "true");
  gamepad_->onValueChanged = [this](bool) { gamepadToggled(); };
}

void KeyBindingPanel::startRebind(BindingSlot slot) {
  // A second button used while listening is ignored, so slot_ cannot change under a running
  // capture.
  if (listening_) return;
  listening_ = true;
  slot_ = slot;
  startedOnFrame_ = parent_.time().frameCount();
  labels_[static_cast<std::size_t>(slot)]->text = LocalizationManager::getText(parent_.layout().texts.press);
}

void KeyBindingPanel::update(const platform::Input& input) {
  // The frame that started the listening is skipped: started on frame 50, keys count from frame
  // 51.
  if (!listening_ || parent_.time().frameCount() <= startedOnFrame_) return;
  bool captured = false;
  for (KeyCode key : platform::allKeyCodes()) {
    if (!isKeyboardKey(key) || !input.keyDown(key)) continue;
    // Several keys down in one frame are each captured in turn, so the last in the list's order
    // keeps the slot.
    capture(key);
    captured = true;
  }
  if (captured) {
    // Stored after the loop, when duplicates are already cleared, so the preferences get the final
    // set.
    session::storeKeyBindings(parent_.session(), parent_.preferences());
    parent_.bindingsChanged();
  }
}

void KeyBindingPanel::capture(KeyCode key) {
  session::GameSession& session = parent_.session();
  // If Left holds A and Right holds D, pressing D for Left gives Left D and leaves Right with
  // None.
  sessionBinding(session, slot_) = key;
  showBinding(slot_);
  for (BindingSlot other : clearingOrder) {
    if (other == slot_ || sessionBinding(session, other) != key) continue;
    sessionBinding(session, other) = KeyCode::None;
    showBinding(other);
  }
  // Each capture replaces the running timer, so the full 0.1 s counts from the last key. A further
  // key within that time goes to the same slot, but slots cleared by the earlier one stay cleared.
  parent_.stopSequence(endTimer_);
  endTimer_ = parent_.startSequence(endListening());
}

platform::Sequence KeyBindingPanel::endListening() {
  co_await platform::seconds(listenSeconds);
  listening_ = false;
}

void KeyBindingPanel::showBinding(BindingSlot slot) {
  const KeyCode key = sessionBinding(parent_.session(), slot);
  labels_[static_cast<std::size_t>(slot)]->text =
      key == KeyCode::None ? LocalizationManager::getText(parent_.layout().texts.noKey) : keyDisplayName(key);
}

void KeyBindingPanel::gamepadToggled() {
  platform::Preferences& preferences = parent_.preferences();
  if (!gamepad_->isOn()) {
    preferences.setString(PlayerSettingKeys::gamepad, "false");
    return;
  }
  if (parent_.isGamepadAvailable()) {
    notice_->hide();
    preferences.setString(PlayerSettingKeys::gamepad, "true");
    return;
  }
  // No gamepad is available: the toggle goes back to off with its handler detached, and the
  // preference is not written.
  notice_->show();
  gamepad_->onValueChanged = nullptr;
  gamepad_->setIsOnWithoutNotify(false);
  gamepad_->onValueChanged = [this](bool) { gamepadToggled(); };
}

void KeyBindingPanel::restoreDefaults() {
  // The preferences are reset before openKeyBindings() reads the gamepad setting back from them;
  // the labels likewise need the session's defaults in place first.
  resetKeyPage(parent_.preferences());
  for (BindingSlot slot : allBindingSlots) sessionBinding(parent_.session(), slot) = defaultBinding(slot);
  parent_.bindingsChanged();
  openKeyBindings();
}

}  // namespace dojo::frontend
