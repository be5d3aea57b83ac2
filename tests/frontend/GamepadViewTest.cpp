/*
 * Checks when GamepadView switches between the pointer and gamepad variants of a screen. A table
 * row sets the stored flag and the connected controllers; one engine frame later the test reads
 * the two elements, the pointer callback and the flag left in the preferences.
 */
#include "frontend/GamepadView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UiElement.h"
#include "support/TempFolder.h"

namespace dojo::frontend {
namespace {

TEST(GamepadView, ShowsTheGamepadVariantOnlyWithTheFlagAndAConnectedPad) {
  struct Case {
    const char* what;
    const char* flag;  // null: none stored
    std::vector<std::string> controllers;
    bool shown;
    std::string flagAfter;
  };
  const Case cases[] = {
      {"no flag", nullptr, {"Pad"}, false, ""},
      {"flag, a pad", "true", {"Pad"}, true, "true"},
      {"flag, no pad", "true", {}, false, "false"},
      {"flag, a nameless pad first", "true", {"", "Pad"}, false, "false"},
      {"flag off", "false", {"Pad"}, false, "false"},
  };
  // The gamepad variant needs a stored "true" and a first controller with a name. Where the flag
  // is "true" without such a controller it is written back as "false", while a flag that was not
  // stored stays missing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::test::TempFolder folder;
    platform::Preferences preferences(folder / "p.db");
    if (c.flag) preferences.setString("Gamepad", c.flag);
    platform::Input input;
    input.apply(platform::ControllersChangedEvent{c.controllers});
    platform::UiElement pointerOnly, padOnly;
    padOnly.hide();
    // Stays empty until the callback runs, which tells a callback never made apart from one made
    // with true.
    std::optional<bool> pointer;
    platform::Engine engine;
    auto& view = engine.scenes().activeScene().createObject("View").addComponent<GamepadView>(
        input, preferences, &pointerOnly, std::vector<platform::UiElement*>{&padOnly},
        [&pointer](bool visible) { pointer = visible; });
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(view.showsGamepad(), c.shown);
    EXPECT_EQ(padOnly.visible, c.shown);
    EXPECT_EQ(pointerOnly.visible, !c.shown);
    EXPECT_EQ(pointer, c.shown ? std::optional<bool>(false) : std::nullopt);
    EXPECT_EQ(preferences.getString("Gamepad"), c.flagAfter);
  }
}

}  // namespace
}  // namespace dojo::frontend
