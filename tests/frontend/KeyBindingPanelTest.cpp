/*
 * Checks the panel that rebinds the six keys and holds the gamepad toggle, inside the open
 * settings of a SettingsRig. The settings are opened first, then the sub-panel, and only then is a
 * rebind started and input played. A capture is judged by the binding in use, the label and the
 * stored preference, which have to agree. Listening goes on for 0.1 s after the first key, so the
 * tests run some frames more before they expect it to be over.
 */
#include "frontend/KeyBindingPanel.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frontend/KeyNameText.h"
#include "frontend/LocalizationManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/SettingsRig.h"

namespace dojo::frontend {
namespace {

using platform::ControllerButton;
using platform::KeyCode;
using test::SettingsRig;

// Frame offsets after startRebind with the keys that go down then.
struct Press {
  int frame;
  std::vector<KeyCode> keys;
};

TEST(KeyBindingPanel, CapturesKeyboardKeysInOrderAndClearsDuplicates) {
  using K = KeyCode;
  struct Case {
    const char* what;
    BindingSlot slot;
    std::vector<Press> presses;
    std::array<K, 6> expected;  // Left, Right, Up, Down, Pause, Restart
  };
  const Case cases[] = {
      {"pause's key to left",
       BindingSlot::Left,
       {{1, {K::Escape}}},
       {K::Escape, K::RightArrow, K::UpArrow, K::DownArrow, K::None, K::Return}},
      {"two keys in a frame: the last in key-code order",
       BindingSlot::Up,
       {{1, {K::B, K::A}}},
       {K::LeftArrow, K::RightArrow, K::B, K::DownArrow, K::Escape, K::Return}},
      {"a key within 0.1 s replaces the first",
       BindingSlot::Down,
       {{1, {K::A}}, {3, {K::S}}},
       {K::LeftArrow, K::RightArrow, K::UpArrow, K::S, K::Escape, K::Return}},
      {"after 0.1 s nothing is listening",
       BindingSlot::Right,
       {{1, {K::D}}, {12, {K::F}}},
       {K::LeftArrow, K::D, K::UpArrow, K::DownArrow, K::Escape, K::Return}},
  };
  // A key taken from another slot leaves that slot at None, as Pause in the first case. Offsets 1
  // and 3 lie within the 0.1 s, so the later key wins; offset 12 lies beyond it, so F is ignored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsRig rig;
    rig.settings->openSettings();
    rig.settings->showSubPanel();
    // Read before the rebind starts, so the offsets in the table count from that moment.
    const std::uint64_t start = rig.now();
    rig.keys().startRebind(c.slot);
    const SettingsTexts& texts = rig.settings->layout().texts;
    EXPECT_EQ(rig.label(c.slot), LocalizationManager::getText(texts.press));
    for (const Press& press : c.presses)
      for (KeyCode key : press.keys) rig.script.tapKey(start + press.frame, key);
    // Outlasts both the latest press, at offset 12, and the 0.1 s of listening.
    rig.frames(20);
    EXPECT_FALSE(rig.keys().listening());
    for (BindingSlot slot : allBindingSlots) {
      // The slot's own number is the index, so the expected keys must stand in the order of the
      // BindingSlot values.
      const KeyCode expected = c.expected[static_cast<std::size_t>(slot)];
      EXPECT_EQ(rig.binding(slot), expected) << platform::enumName(slot);
      EXPECT_EQ(rig.label(slot),
                expected == K::None ? LocalizationManager::getText(texts.noKey) : keyDisplayName(expected));
      EXPECT_EQ(rig.preferences->getString(bindingPreferenceKey(slot)), platform::keyCodeName(expected))
          << "every capture stores all six keys";
    }
  }
}

TEST(KeyBindingPanel, TheReturnThatStartsARebindAndPadOrPointerPressesBindNothing) {
  SettingsRig rig;
  rig.settings->openSettings();
  rig.settings->showSubPanel();  // the focus is on Rebind.Left
  // Return presses the focused button and is also the key bound to Restart. If the panel took the
  // press that opened it, Left would get Return and Restart would lose it.
  rig.script.tapKey(rig.now(), KeyCode::Return);
  rig.frames(3);
  ASSERT_TRUE(rig.keys().listening());
  EXPECT_EQ(rig.binding(BindingSlot::Left), KeyCode::LeftArrow);
  EXPECT_EQ(rig.binding(BindingSlot::Restart), KeyCode::Return);
  rig.script.tapButton(rig.now(), ControllerButton::South);
  rig.script.click(rig.now() + 2, {10, 10});
  rig.frames(5);
  EXPECT_TRUE(rig.keys().listening()) << "only a keyboard key ends the wait";
  EXPECT_EQ(rig.label(BindingSlot::Left), LocalizationManager::getText(rig.settings->layout().texts.press));
  rig.script.tapKey(rig.now(), KeyCode::J);
  rig.frames(10);
  EXPECT_EQ(rig.binding(BindingSlot::Left), KeyCode::J);
}

TEST(KeyBindingPanel, WhileListeningOnlyThePanelTakesKeys) {
  SettingsRig rig;
  rig.settings->openSettings();
  rig.settings->showSubPanel();
  rig.keys().startRebind(BindingSlot::Pause);
  rig.keys().startRebind(BindingSlot::Right);
  EXPECT_EQ(rig.keys().slot(), BindingSlot::Pause) << "a second rebind while listening does nothing";
  EXPECT_EQ(rig.label(BindingSlot::Right), "Right Arrow") << "shown readable, stored as \"RightArrow\"";
  const platform::Selectable* focused = rig.settings->canvas().selected();
  // DownArrow normally moves the focus and is bound to Down, so one press shows both that the menu
  // does not react and that Down loses its key to Pause.
  rig.script.tapKey(rig.now() + 1, KeyCode::DownArrow);
  rig.frames(3);
  EXPECT_EQ(rig.settings->canvas().selected(), focused) << "the arrow bound, it moved no focus";
  EXPECT_EQ(rig.binding(BindingSlot::Pause), KeyCode::DownArrow);
  EXPECT_EQ(rig.binding(BindingSlot::Down), KeyCode::None);
  rig.keys().startRebind(BindingSlot::Pause);
  rig.script.tapKey(rig.now() + 1, KeyCode::Escape);
  rig.frames(3);
  EXPECT_TRUE(rig.settings->showsKeyPage()) << "the Escape bound, it closed nothing";
  EXPECT_EQ(rig.binding(BindingSlot::Pause), KeyCode::Escape);
}

TEST(KeyBindingPanel, TheGamepadToggleStoresOnlyWhenAPadCanBeUsed) {
  struct Case {
    bool available;
    bool on;
    std::string stored;
  };
  // Without a usable pad the toggle must fall back to off, show the notice and store nothing. With
  // one it stays on and stores "true".
  for (const Case& c : {Case{false, false, ""}, Case{true, true, "true"}}) {
    SettingsRig rig;
    rig.gamepad = c.available;
    rig.settings->openSettings();
    rig.settings->showSubPanel();
    rig.keys().gamepadToggle().setIsOn(true);
    EXPECT_EQ(rig.keys().gamepadToggle().isOn(), c.on);
    EXPECT_EQ(rig.keys().notice().visible, !c.available);
    EXPECT_EQ(rig.preferences->getString("Gamepad"), c.stored);
  }
  SettingsRig rig;
  rig.gamepad = true;
  rig.settings->openSettings();
  rig.settings->showSubPanel();
  rig.keys().gamepadToggle().setIsOn(true);
  // Turning the toggle off stores an explicit "false" and does not remove the entry, which would
  // read as an empty string.
  rig.keys().gamepadToggle().setIsOn(false);
  EXPECT_EQ(rig.preferences->getString("Gamepad"), "false");
}

TEST(KeyBindingPanel, DefaultsRestoreTheSixKeysAndTheGamepad) {
  // Filled in before the settings read them. Left holds Escape and Pause has no key, so the
  // defaults must take Escape from one slot and give it to the other.
  SettingsRig rig([](platform::Preferences& p) {
    p.setString("leftKey", "Escape");
    p.setString("pauseKey", "None");
  });
  rig.settings->openSettings();
  rig.settings->showSubPanel();
  EXPECT_EQ(rig.label(BindingSlot::Pause), LocalizationManager::getText(rig.settings->layout().texts.noKey));
  rig.keys().restoreDefaults();
  for (BindingSlot slot : allBindingSlots) {
    EXPECT_EQ(rig.binding(slot), defaultBinding(slot));
    // Restoring removes the entries instead of storing the default names, so a missing entry
    // stands for the default key.
    EXPECT_FALSE(rig.preferences->hasKey(bindingPreferenceKey(slot)));
  }
  EXPECT_EQ(rig.label(BindingSlot::Pause), "Escape");
}

}  // namespace
}  // namespace dojo::frontend
