/*
 * Checks the state that Input derives from events: first-frame and release edges, held keys, axes,
 * pointer, controllers and touches. Events arrive either directly through apply or on numbered
 * frames through a ScriptedInput, whose pollFrame moves the Input on by one frame. Edge queries
 * answer for a single frame, while held state lasts until a release, a focus loss or the removal
 * of the controller.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/input/ScriptedInput.h"

namespace dojo::platform {
namespace {

TEST(Input, KeyIsDownOnItsFirstFrameHeldUntilReleasedAndUpOnce) {
  ScriptedInput script;
  script.pressKey(1, KeyCode::M);
  script.releaseKey(3, KeyCode::M);
  Input input;
  struct Frame {
    bool down, held, up;
  };
  // The index is the frame number. The release frame reports up and no longer held, so held covers
  // frames 1 and 2 for a press on 1 and a release on 3.
  const Frame expected[] = {{false, false, false},
                            {true, true, false},
                            {false, true, false},
                            {false, false, true},
                            {false, false, false}};
  for (std::size_t f = 0; f < std::size(expected); ++f) {
    script.pollFrame(input);
    EXPECT_EQ(input.keyDown(KeyCode::M), expected[f].down) << "frame " << f;
    EXPECT_EQ(input.key(KeyCode::M), expected[f].held) << "frame " << f;
    EXPECT_EQ(input.keyUp(KeyCode::M), expected[f].up) << "frame " << f;
  }
}

TEST(Input, AxesCombineKeysDpadAndStickWithDeadZone) {
  struct Case {
    const char* what;
    std::vector<InputEvent> events;
    float horizontal, vertical;
  };
  // The stick is rescaled beyond its dead zone instead of being cut off. The half-way row fits a
  // dead zone of 0.19: (0.595 - 0.19) / (1 - 0.19) = 0.405 / 0.81 = 0.5, and full deflection still
  // reaches 1. Key and stick together stay within 1.
  const Case table[] = {
      {"nothing", {}, 0, 0},
      {"right arrow", {KeyEvent{KeyCode::RightArrow}}, 1, 0},
      {"A and W", {KeyEvent{KeyCode::A}, KeyEvent{KeyCode::W}}, -1, 1},
      {"left and right cancel", {KeyEvent{KeyCode::LeftArrow}, KeyEvent{KeyCode::D}}, 0, 0},
      {"d-pad down", {ControllerButtonEvent{ControllerButton::DPadDown}}, 0, -1},
      {"stick inside dead zone", {ControllerAxisEvent{ControllerAxis::LeftX, 0.15f}}, 0, 0},
      {"stick half way", {ControllerAxisEvent{ControllerAxis::LeftY, -0.595f}}, 0, -0.5f},
      {"stick full", {ControllerAxisEvent{ControllerAxis::LeftX, 1.0f}}, 1, 0},
      {"key and stick clamp",
       {KeyEvent{KeyCode::RightArrow}, ControllerAxisEvent{ControllerAxis::LeftX, 0.9f}},
       1,
       0},
  };
  for (const auto& c : table) {
    // A fresh Input for each row keeps held keys from leaking into the next one.
    Input input;
    for (const auto& e : c.events) input.apply(e);
    EXPECT_NEAR(input.axis("Horizontal"), c.horizontal, 1e-4) << c.what;
    EXPECT_NEAR(input.axis("Vertical"), c.vertical, 1e-4) << c.what;
  }
  Input input;
  input.apply(KeyEvent{KeyCode::RightArrow});
  // This axis name reads 0 even while an arrow key is held.
  EXPECT_EQ(input.axis("Mouse X"), 0);
}

TEST(Input, ControllerButtonsTriggersPointerAndFocusLoss) {
  Input input;
  input.apply(ControllerButtonEvent{ControllerButton::South});
  input.apply(ControllerAxisEvent{ControllerAxis::RightTrigger, 0.8f});
  input.apply(PointerButtonEvent{0, true, {10, 20}});
  EXPECT_TRUE(input.buttonDown(ControllerButton::South));
  // Controller and pointer buttons also answer as key codes, so code that asks for keys sees them
  // too.
  EXPECT_TRUE(input.keyDown(KeyCode::JoystickButton0));
  // An analogue trigger counts as a button once it is pulled far enough; 0.8 is enough.
  EXPECT_TRUE(input.button(ControllerButton::RightTrigger));
  EXPECT_TRUE(input.pointerDown(0));
  EXPECT_TRUE(input.keyDown(KeyCode::Mouse0));
  EXPECT_EQ(input.pointerPosition(), (Point{10, 20}));

  input.beginFrame();
  // Losing focus acts as a release of what is held, so the up edge is reported in this frame.
  input.apply(FocusLostEvent{});
  EXPECT_FALSE(input.button(ControllerButton::South));
  EXPECT_TRUE(input.buttonUp(ControllerButton::South));
  EXPECT_FALSE(input.pointerHeld(0));
}

TEST(Input, ControllerNamesFollowHotPlug) {
  ScriptedInput script;
  // A controller without a name keeps its place in the list as an empty string.
  script.at(0, ControllersChangedEvent{{"Pad One", ""}});
  script.pressButton(0, ControllerButton::North);
  script.at(1, ControllersChangedEvent{{}});
  Input input;
  script.pollFrame(input);
  EXPECT_EQ(input.controllerNames(), (std::vector<std::string>{"Pad One", ""}));
  script.pollFrame(input);
  EXPECT_TRUE(input.controllerNames().empty());
  EXPECT_FALSE(input.button(ControllerButton::North)) << "a removed controller leaves no button held";
}

TEST(Input, TouchesLiveFromBeganToTheFrameAfterEnded) {
  ScriptedInput script;
  script.at(0, TouchEvent{7, TouchPhase::Began, {5, 5}});
  script.at(1, TouchEvent{7, TouchPhase::Moved, {8, 5}});
  script.at(2, TouchEvent{7, TouchPhase::Ended, {9, 5}});
  Input input;
  script.pollFrame(input);
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_TRUE(input.touches()[0].began);
  script.pollFrame(input);
  EXPECT_FALSE(input.touches()[0].began);
  EXPECT_EQ(input.touches()[0].position, (Point{8, 5}));
  // An ended touch stays listed for this frame so that its end can be seen.
  script.pollFrame(input);
  EXPECT_TRUE(input.touches()[0].ended);
  script.pollFrame(input);
  EXPECT_TRUE(input.touches().empty());
}

}  // namespace
}  // namespace dojo::platform
