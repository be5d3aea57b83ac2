#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiCanvas.h"

namespace dojo::platform {
namespace {

void runFrames(UiCanvas& canvas, ScriptedInput& script, int frames) {
  Input input;
  for (int f = 0; f < frames; ++f) {
    script.pollFrame(input);
    canvas.update(input, 1.0f / 60);
  }
}

TEST(Slider, ClampsRoundsAndNotifiesOnlyOnChange) {
  Slider slider;
  std::vector<float> seen;
  slider.onValueChanged = [&](float v) { seen.push_back(v); };
  slider.setRange(0, 10);
  slider.wholeNumbers = true;
  slider.setValue(3.6f);
  slider.setValue(4.2f);  // rounds to the same 4
  slider.setValue(-5);
  slider.setValue(99);
  slider.setValueWithoutNotify(5);
  EXPECT_EQ(seen, (std::vector<float>{4, 0, 10}));
  EXPECT_EQ(slider.value(), 5);
  slider.setRange(8, 6);  // swapped bounds, value pulled in
  EXPECT_EQ(slider.minValue(), 6);
  EXPECT_EQ(slider.value(), 6);
}

TEST(Slider, PointerDragsAndLeftRightStepWhileUpDownNavigate) {
  UiCanvas canvas;
  auto& slider = canvas.root().add<Slider>(Rect{100, 100, 200, 20});
  auto& below = canvas.root().add<Slider>(Rect{100, 200, 200, 20});
  ScriptedInput script;
  script.at(0, PointerButtonEvent{0, true, {150, 110}});
  script.movePointer(1, {250, 110});
  script.at(2, PointerButtonEvent{0, false, {400, 110}});  // released beyond the end
  runFrames(canvas, script, 3);
  EXPECT_FLOAT_EQ(slider.value(), 0.75f) << "the release point does not move it";
  EXPECT_EQ(canvas.selected(), &slider);

  ScriptedInput keys;
  keys.tapKey(0, KeyCode::RightArrow);
  keys.tapKey(2, KeyCode::RightArrow);
  keys.tapKey(4, KeyCode::RightArrow);
  keys.tapKey(6, KeyCode::DownArrow);
  runFrames(canvas, keys, 8);
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  EXPECT_EQ(canvas.selected(), &below);
}

TEST(ToggleGroup, KeepsExactlyOneOnUnlessSwitchingOffIsAllowed) {
  ToggleGroup group;
  Toggle a, b, c;
  std::vector<std::string> events;
  for (auto* t : {&a, &b, &c}) {
    t->setGroup(&group);
    t->onValueChanged = [&events, t, &a, &b](bool on) {
      events.push_back(std::string(t == &a ? "a" : t == &b ? "b" : "c") + (on ? "+" : "-"));
    };
  }
  a.click();
  b.click();
  b.click();  // clicking the one that is on leaves it on
  EXPECT_EQ(events, (std::vector<std::string>{"a+", "a-", "b+"}));
  EXPECT_EQ(group.activeToggle(), &b);

  group.allowSwitchOff = true;
  b.click();
  EXPECT_EQ(group.activeToggle(), nullptr);
  {
    Toggle d;
    d.setGroup(&group);
    d.setIsOn(true);
    EXPECT_EQ(group.toggles().size(), 4u);
  }
  EXPECT_EQ(group.toggles().size(), 3u) << "a destroyed toggle leaves its group";
}

TEST(Dropdown, ListOpensChoosesByPointerOrKeysAndClosesOutside) {
  UiCanvas canvas;
  auto& dropdown = canvas.root().add<Dropdown>(Rect{100, 100, 200, 30});
  dropdown.setOptions({"1280 x 720", "1600 x 900", "1920 x 1080"});
  std::vector<int> chosen;
  dropdown.onValueChanged = [&](int v) { chosen.push_back(v); };
  EXPECT_EQ(dropdown.value(), -1);
  EXPECT_EQ(dropdown.selectedText(), "");

  ScriptedInput pointer;
  pointer.click(0, {150, 110});  // opens
  pointer.click(2, {150, 205});  // options below: 130..160, 160..190, 190..220
  runFrames(canvas, pointer, 4);
  EXPECT_FALSE(dropdown.isListOpen());
  EXPECT_EQ(dropdown.selectedText(), "1920 x 1080");

  ScriptedInput keys;
  keys.tapKey(0, KeyCode::Return);  // opens on the chosen option
  keys.tapKey(2, KeyCode::UpArrow);
  keys.tapKey(4, KeyCode::Return);
  runFrames(canvas, keys, 6);
  EXPECT_EQ(chosen, (std::vector<int>{2, 1}));
  EXPECT_EQ(canvas.selected(), &dropdown) << "up inside the open list does not leave the dropdown";

  ScriptedInput outside;
  outside.click(0, {150, 110});
  outside.click(2, {600, 600});
  runFrames(canvas, outside, 4);
  EXPECT_FALSE(dropdown.isListOpen());
  EXPECT_EQ(dropdown.value(), 1);

  dropdown.setOptions({"800 x 600"});
  EXPECT_EQ(dropdown.value(), -1) << "an index beyond the new list is dropped";
}

TEST(InputField, TypesWithinTheLimitDeletesAndEndsEditing) {
  UiCanvas canvas;
  auto& field = canvas.root().add<InputField>(Rect{0, 0, 300, 30});
  field.characterLimit = 5;
  std::vector<std::string> ended;
  field.onEndEdit = [&](const std::string& t) { ended.push_back(t); };

  ScriptedInput script;
  script.click(0, {10, 10});
  script.typeText(2, "Zoë");
  script.typeText(3, "\tabcd");  // tab dropped, cut to five characters
  script.tapKey(4, KeyCode::Backspace);
  script.tapKey(6, KeyCode::LeftArrow);  // editing: arrows do not navigate
  script.tapKey(8, KeyCode::Return);
  script.click(10, {10, 10});
  script.typeText(12, "x");
  script.tapKey(13, KeyCode::Escape);
  runFrames(canvas, script, 15);
  EXPECT_EQ(field.text(), "Zoëa");
  EXPECT_EQ(ended, (std::vector<std::string>{"Zoëa", "Zoëa"}));
  EXPECT_FALSE(field.isEditing());
}

TEST(InputField, AConfirmSubmitsByKeyOrPadAndACancelRestores) {
  struct Case {
    const char* name;
    std::function<void(ScriptedInput&)> end;  // on frame 4, after "Bo" became "Ada"
    std::string text;
    int submits;
  };
  const Case cases[] = {
      {"Return", [](ScriptedInput& s) { s.tapKey(4, KeyCode::Return); }, "Ada", 1},
      {"keypad Enter", [](ScriptedInput& s) { s.tapKey(4, KeyCode::KeypadEnter); }, "Ada", 1},
      {"pad south", [](ScriptedInput& s) { s.tapButton(4, ControllerButton::South); }, "Ada", 1},
      {"Escape", [](ScriptedInput& s) { s.tapKey(4, KeyCode::Escape); }, "Bo", 0},
      {"pad east", [](ScriptedInput& s) { s.tapButton(4, ControllerButton::East); }, "Bo", 0},
      {"clicked away",
       [](ScriptedInput& s) {
         s.click(4, {10, 200});
       },
       "Ada", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiCanvas canvas;
    auto& field = canvas.root().add<InputField>(Rect{0, 0, 300, 30});
    canvas.root().add<InputField>(Rect{0, 190, 300, 30});  // somewhere to click away to
    field.setText("Bo");
    std::vector<std::string> submitted, ended;
    field.onSubmit = [&](const std::string& t) { submitted.push_back(t); };
    field.onEndEdit = [&](const std::string& t) { ended.push_back(t); };
    canvas.setSelected(&field);
    field.beginEdit();
    ScriptedInput script;
    script.tapKey(0, KeyCode::Backspace);
    script.tapKey(2, KeyCode::Backspace);
    script.typeText(3, "Ada");
    c.end(script);
    runFrames(canvas, script, 7);
    EXPECT_FALSE(field.isEditing());
    EXPECT_EQ(field.text(), c.text);
    EXPECT_EQ(ended, std::vector<std::string>{c.text});
    EXPECT_EQ(submitted.size(), static_cast<std::size_t>(c.submits));
  }
}

}  // namespace
}  // namespace dojo::platform
