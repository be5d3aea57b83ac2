/*
 * Checks the path of a key binding from the stored preferences through the session to the touch
 * controls. Loading comes first and fills the session's keys by name; applying then hands those
 * keys to the controls, and simulated key events show which action each one presses.
 */
#include "session/KeyBindings.h"

#include <gtest/gtest.h>

#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "session/GameSession.h"
#include "support/TempFolder.h"

namespace dojo::session {
namespace {

using platform::KeyCode;
using platform::TouchAction;

struct KeyBindingsTest : ::testing::Test {
  platform::test::TempFolder folder;
  platform::Preferences preferences{folder / "preferences.db"};
  platform::Engine engine;
  GameSession& session = engine.scenes().activeScene().createObject("Session").addComponent<GameSession>();
};

TEST_F(KeyBindingsTest, StoredKeysReachTheSixActionsAndAnUnknownNameKeepsTheDefault) {
  preferences.setString("leftKey", "A");
  preferences.setString("upKey", "W");
  preferences.setString("pauseKey", "P");
  preferences.setString("downKey", "NoSuchKey");
  platform::log::startCapture();
  loadKeyBindings(preferences, session);
  platform::log::stopCapture();
  EXPECT_TRUE(platform::log::capturedContains("NoSuchKey"));
  EXPECT_EQ(session.leftKey, KeyCode::A);
  // Nothing was stored for the right key and the down key's stored name is unknown, so both keep
  // their defaults; the unknown name is also logged.
  EXPECT_EQ(session.rightKey, KeyCode::RightArrow);
  EXPECT_EQ(session.downKey, KeyCode::DownArrow);

  platform::TouchControls controls;
  applyKeyBindings(session, controls);
  platform::Input input;
  struct Case {
    KeyCode key;
    TouchAction action;
  };
  for (const Case& c : {Case{KeyCode::A, TouchAction::Left}, Case{KeyCode::RightArrow, TouchAction::Right},
                        Case{KeyCode::W, TouchAction::UpR}, Case{KeyCode::DownArrow, TouchAction::DownR}}) {
    // Each event gets an input frame of its own. The release is fed through as well, so the next
    // case starts with the key up and its press belongs to that key alone.
    input.beginFrame();
    input.apply(platform::KeyEvent{c.key, true});
    controls.update(input);
    EXPECT_TRUE(controls.pressed(c.action)) << platform::keyCodeName(c.key);
    input.beginFrame();
    input.apply(platform::KeyEvent{c.key, false});
    controls.update(input);
  }
  // The old binding no longer strikes; the pause key moved with its binding.
  input.beginFrame();
  input.apply(platform::KeyEvent{KeyCode::LeftArrow, true});
  input.apply(platform::KeyEvent{KeyCode::P, true});
  controls.update(input);
  EXPECT_FALSE(controls.pressed(TouchAction::Left));
  EXPECT_TRUE(controls.pausePressed());
}

}  // namespace
}  // namespace dojo::session
