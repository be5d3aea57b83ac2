// The settings panel's second page: the six key bindings of the game session with a button each
// to rebind it by pressing the new key, and the gamepad toggle. A new key is taken from the
// frame after the button was used (the press that used it binds nothing), keyboard keys only,
// in key-code order; it leaves "NONE" in any other slot that held it, and every capture stores
// all six keys. Listening ends 0.1 s after the last key; until then only this page takes keys.
// Owned by its SettingsMenu, whose canvas holds the rows. Main thread.
#pragma once

#include <array>
#include <cstdint>

#include "frontend/BindingSlot.h"
#include "platform/sequences/Sequence.h"
#include "platform/sequences/SequenceRunner.h"

namespace dojo::platform {
class Input;
class Text;
class Toggle;
class UiElement;
}  // namespace dojo::platform

namespace dojo::frontend {

class SettingsMenu;

class KeyBindingPanel {
 public:
  static constexpr double listenSeconds = 0.1;

  // Builds the rows into `page` (the parent's second page).
  KeyBindingPanel(SettingsMenu& parent, platform::UiElement& page);

  // The labels from the session's bindings, the notice hidden, the toggle from "Gamepad".
  void openKeyBindings();
  void startRebind(BindingSlot slot);
  void gamepadToggled();
  // Each frame: while listening, the keys that went down (from the frame after startRebind).
  void update(const platform::Input& input);
  // The page's defaults: the six default keys, no gamepad.
  void restoreDefaults();

  bool listening() const { return listening_; }
  BindingSlot slot() const { return slot_; }
  const platform::Text& label(BindingSlot slot) const { return *labels_[static_cast<std::size_t>(slot)]; }
  platform::Toggle& gamepadToggle() { return *gamepad_; }
  const platform::Text& notice() const { return *notice_; }

 private:
  void capture(platform::KeyCode key);
  void showBinding(BindingSlot slot);
  platform::Sequence endListening();

  SettingsMenu& parent_;
  std::array<platform::Text*, 6> labels_{};
  platform::Toggle* gamepad_ = nullptr;
  platform::Text* notice_ = nullptr;
  bool listening_ = false;
  BindingSlot slot_ = BindingSlot::Left;
  std::int64_t startedOnFrame_ = 0;
  platform::SequenceHandle endTimer_;
};

}  // namespace dojo::frontend
