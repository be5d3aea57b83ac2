/*
 * Plays scripted keys, controller buttons, pointer clicks and touches into an Input and checks
 * which actions TouchControls reports as pressed or held. On each frame the script fills the
 * Input, update reads it, and then the answers are sampled. The on-screen buttons depend on two
 * flags kept in TouchControls: visible, set by the owner, and touchScreen, set once a touch has
 * been seen. Drawing depends on the same two flags.
 */
#include "platform/input/TouchControls.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace dojo::platform {
namespace {

// The answers for one action on one frame; the index in the returned vector is the frame number.
struct Sample {
  bool pressed, held;
};

// Runs the script and samples one action on every frame.
std::vector<Sample> run(ScriptedInput& script, TouchControls& controls, TouchAction action, int frames) {
  // The Input is new for each run, but the controls belong to the caller, so their flags and
  // bindings carry over from one run to the next.
  Input input;
  std::vector<Sample> samples;
  for (int f = 0; f < frames; ++f) {
    script.pollFrame(input);
    // Must follow the poll and come before the queries, which report on the frame last passed to
    // update.
    controls.update(input);
    samples.push_back({controls.pressed(action), controls.held(action)});
  }
  return samples;
}

// Expects a press on frame 1 and a release on frame 4: pressed on 1 alone, held on 1 to 3, and
// neither on 0 and 4.
void expectPressedOnceThenHeld(const std::vector<Sample>& s, const char* what) {
  // A wrong size ends this helper here, so the fixed indices below stay in range.
  ASSERT_EQ(s.size(), 5u);
  EXPECT_FALSE(s[0].pressed || s[0].held) << what;
  EXPECT_TRUE(s[1].pressed && s[1].held) << what;
  EXPECT_TRUE(!s[2].pressed && s[2].held) << what;
  EXPECT_TRUE(!s[3].pressed && s[3].held) << what;
  EXPECT_FALSE(s[4].pressed || s[4].held) << what;
}

TEST(TouchControls, KeysAndButtonsPressOnTheFirstFrameAndHoldAfter) {
  struct KeyCase {
    KeyCode key;
    TouchAction action;
  };
  for (const auto& c :
       {KeyCase{KeyCode::LeftArrow, TouchAction::Left}, KeyCase{KeyCode::RightArrow, TouchAction::Right},
        KeyCase{KeyCode::UpArrow, TouchAction::UpR}, KeyCase{KeyCode::DownArrow, TouchAction::DownR}}) {
    ScriptedInput script;
    script.pressKey(1, c.key);
    script.releaseKey(4, c.key);
    TouchControls controls;
    expectPressedOnceThenHeld(run(script, controls, c.action, 5), keyCodeName(c.key).data());
  }
  struct ButtonCase {
    ControllerButton button;
    TouchAction action;
  };
  // Several buttons may share an action: DPadLeft and West both give Left. UpL and DownL are
  // reached here through the left shoulder and trigger, not through the arrow keys above.
  for (const auto& c : {ButtonCase{ControllerButton::DPadLeft, TouchAction::Left},
                        ButtonCase{ControllerButton::West, TouchAction::Left},
                        ButtonCase{ControllerButton::East, TouchAction::Right},
                        ButtonCase{ControllerButton::North, TouchAction::UpR},
                        ButtonCase{ControllerButton::South, TouchAction::DownR},
                        ButtonCase{ControllerButton::LeftShoulder, TouchAction::UpL},
                        ButtonCase{ControllerButton::LeftTrigger, TouchAction::DownL},
                        ButtonCase{ControllerButton::RightTrigger, TouchAction::DownR}}) {
    ScriptedInput script;
    script.pressButton(1, c.button);
    script.releaseButton(4, c.button);
    TouchControls controls;
    expectPressedOnceThenHeld(run(script, controls, c.action, 5), enumName(c.action).data());
  }
}

TEST(TouchControls, BindingTableDecidesWhichKeysPress) {
  TouchControls controls;
  // Assigning the table replaces the default bindings instead of adding to them.
  controls.keyBindings = {{KeyCode::J, TouchAction::Left}, {KeyCode::K, TouchAction::Left}};
  ScriptedInput script;
  script.pressKey(1, KeyCode::LeftArrow);  // no longer bound
  script.pressKey(2, KeyCode::J);
  script.pressKey(3, KeyCode::K);  // while J is held: a new key of the same action presses again
  script.releaseKey(4, KeyCode::J);
  const auto s = run(script, controls, TouchAction::Left, 5);
  EXPECT_FALSE(s[1].held);
  EXPECT_TRUE(s[2].pressed);
  EXPECT_TRUE(s[3].pressed && s[3].held);
  // J is up on this frame, but K still holds the action, and letting go of one key is not a new
  // press.
  EXPECT_TRUE(!s[4].pressed && s[4].held);
}

TEST(TouchControls, TapWithinOneFrameStillPresses) {
  ScriptedInput script;
  script.pressKey(1, KeyCode::RightArrow);
  script.releaseKey(1, KeyCode::RightArrow);
  TouchControls controls;
  const auto s = run(script, controls, TouchAction::Right, 2);
  // Press and release arrive in the same poll. The press is taken from the edge, while held
  // reflects the state at the end of the frame.
  EXPECT_TRUE(s[1].pressed);
  EXPECT_FALSE(s[1].held);
}

TEST(TouchControls, OnScreenButtonsRespondToPointerAndTouchOnlyWhenShown) {
  TouchControls controls;
  controls.layout = defaultTouchLayout(1280, 720);
  // The layout is indexed by the numeric value of the action.
  const Rect upL = controls.layout[static_cast<std::size_t>(TouchAction::UpL)];
  const Point inside{upL.x + upL.w / 2, upL.y + upL.h / 2};

  ScriptedInput hidden;
  hidden.click(1, inside);
  EXPECT_FALSE(run(hidden, controls, TouchAction::UpL, 3)[1].pressed) << "hidden buttons take no press";

  controls.visible = true;
  // Being visible is not enough: a pointer click does not mark the screen as a touch screen.
  ScriptedInput keysOnly;
  keysOnly.click(1, inside);
  EXPECT_FALSE(run(keysOnly, controls, TouchAction::UpL, 3)[1].pressed)
      << "no buttons over the fight before the screen has been touched";
  ScriptedInput firstTouch;
  firstTouch.at(1, TouchEvent{2, TouchPhase::Began, {640, 100}});
  firstTouch.at(2, TouchEvent{2, TouchPhase::Ended, {640, 100}});
  // Run for its effect on touchScreen; the samples are not needed. The touch lands away from the
  // UpL button.
  run(firstTouch, controls, TouchAction::UpL, 3);
  EXPECT_TRUE(controls.touchScreen);

  // The pointer works on the buttons from here on, because the touch above left touchScreen set in
  // the shared controls.
  ScriptedInput pointer;
  pointer.at(1, PointerButtonEvent{0, true, inside});
  pointer.at(4, PointerButtonEvent{0, false, inside});
  expectPressedOnceThenHeld(run(pointer, controls, TouchAction::UpL, 5), "pointer");

  ScriptedInput touch;
  touch.at(1, TouchEvent{3, TouchPhase::Began, inside});
  touch.at(4, TouchEvent{3, TouchPhase::Ended, inside});
  expectPressedOnceThenHeld(run(touch, controls, TouchAction::UpL, 5), "touch");

  ScriptedInput elsewhere;
  // The same spot as the first touch, now with the buttons active, so a miss is due to the
  // position.
  elsewhere.click(1, {640, 100});
  const auto s = run(elsewhere, controls, TouchAction::UpL, 3);
  EXPECT_FALSE(s[1].pressed || s[1].held);
}

TEST(TouchControls, PauseAndRestartAndDrawing) {
  TouchControls controls;
  ScriptedInput script;
  script.tapKey(0, KeyCode::Escape);
  script.tapKey(1, KeyCode::Return);
  Input input;
  script.pollFrame(input);
  controls.update(input);
  EXPECT_TRUE(controls.pausePressed());
  EXPECT_FALSE(controls.restartPressed());
  script.pollFrame(input);
  controls.update(input);
  EXPECT_FALSE(controls.pausePressed());
  EXPECT_TRUE(controls.restartPressed());

  // The list is not cleared between the draws, so the final count also relies on the first two
  // adding nothing.
  DrawList list;
  controls.draw(list);
  EXPECT_TRUE(list.commands.empty());
  controls.visible = true;
  controls.draw(list);
  EXPECT_TRUE(list.commands.empty()) << "not a touch screen yet";
  controls.touchScreen = true;
  controls.draw(list);
  // Counts text commands alone, one label per action; other kinds of command in the list do not
  // matter.
  EXPECT_EQ(std::count_if(list.commands.begin(), list.commands.end(),
                          [](const DrawCommand& c) { return std::holds_alternative<TextCommand>(c); }),
            touchActionCount);
}

}  // namespace
}  // namespace dojo::platform
