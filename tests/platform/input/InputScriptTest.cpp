/*
 * Loads small text scripts into a ScriptedInput and plays them into an Input, where one pollFrame
 * call is one frame and the first call is frame 0. The tests follow a line from its verb to the
 * state it causes, check that a bad line rejects the whole script, and check clicks that name a
 * target instead of giving coordinates. Such names go through the locate callback.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace dojo::platform {
namespace {

// The script lines are not sorted by frame: the number in front decides when an event arrives, not
// its place in the text.
TEST(InputScript, EveryVerbReachesTheInputOnItsFrame) {
  ScriptedInput script;
  const char* text =
      "# a comment, then a blank line\n"
      "\n"
      "0 key LeftArrow\n"
      "1 down A\n"
      "3 up A\n"
      "2 pad South\n"
      "2 pad-down Start\n"
      "4 pad-up Start\n"
      "1 pad-connect Arcade Stick\n"
      "5 pad-remove\n"
      "3 click 100 200.5\n"
      "4 text \"héllo world\"\n"
      "6 click @Apply\n";
  ASSERT_TRUE(loadInputScript(text, script).ok());
  // Can be set after loading, because a name is looked up when its click is played.
  script.locate = [](std::string_view name) -> std::optional<Point> {
    if (name == "Apply") return Point{640, 360};
    return std::nullopt;
  };
  Input input;
  auto frame = [&] { script.pollFrame(input); };
  frame();  // 0
  EXPECT_TRUE(input.keyDown(KeyCode::LeftArrow));
  frame();  // 1
  // The verb key presses on its own frame and releases on the next, unlike down and up.
  EXPECT_TRUE(input.keyUp(KeyCode::LeftArrow));
  EXPECT_TRUE(input.keyDown(KeyCode::A));
  EXPECT_EQ(input.controllerNames(), (std::vector<std::string>{"Arcade Stick"}));
  frame();  // 2
  EXPECT_TRUE(input.key(KeyCode::A));
  EXPECT_TRUE(input.buttonDown(ControllerButton::South));
  EXPECT_TRUE(input.button(ControllerButton::Start));
  frame();  // 3
  EXPECT_TRUE(input.keyUp(KeyCode::A));
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), (Point{100, 200.5f}));
  frame();  // 4
  EXPECT_TRUE(input.buttonUp(ControllerButton::Start));
  EXPECT_EQ(input.textInput(), "héllo world");
  frame();  // 5
  EXPECT_TRUE(input.controllerNames().empty());
  frame();  // 6
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), (Point{640, 360}));
  // The click of frame 6 is released here, so the script needs one frame more than its last line
  // number.
  frame();  // 7
  EXPECT_TRUE(input.pointerUp());
  EXPECT_TRUE(script.missingName().empty());
  EXPECT_TRUE(script.finished());
}

TEST(InputScript, ABadLineAddsNothingAndNamesItsNumber) {
  // None is a real key name and inf a common spelling of a float, yet both are refused.
  const char* cases[] = {
      "x key A",      "-1 key A",       "0 key NoSuchKey", "0 key None", "0 key",         "0 key A B",
      "0 pad Circle", "0 pad-remove 2", "0 pad-connect",   "0 click 10", "0 click a b",   "0 click @",
      "0 click @A B", "0 text hello",   "0 text \"open",   "0 jump",     "0 click inf 3", "0 down",
  };
  for (const char* bad : cases) {
    SCOPED_TRACE(bad);
    ScriptedInput script;
    const Status loaded = loadInputScript(std::string("0 key A\n# fine\n") + bad + "\n", script);
    ASSERT_FALSE(loaded.ok());
    // rfind with position 0 tests for a prefix; the comment line before the bad one counts towards
    // the number.
    EXPECT_EQ(loaded.error().rfind("line 3: ", 0), 0u) << loaded.error();
    EXPECT_TRUE(script.finished()) << "not even the good first line was added";
  }
}

TEST(InputScript, ANamedClickOnNothingShownFailsAndAsksToQuit) {
  ScriptedInput script;
  ASSERT_TRUE(loadInputScript("1 click @Gone\n", script).ok());
  script.locate = [](std::string_view) { return std::optional<Point>{}; };
  Input input;
  script.pollFrame(input);
  EXPECT_FALSE(input.quitRequested());
  script.pollFrame(input);
  EXPECT_EQ(script.missingName(), "Gone");
  EXPECT_TRUE(input.quitRequested());
  EXPECT_FALSE(input.pointerDown());
}

}  // namespace
}  // namespace dojo::platform
