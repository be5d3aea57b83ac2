#include "session/KeyBindings.h"

#include <string>
#include <string_view>

#include "platform/helpers/Log.h"
#include "platform/input/KeyCode.h"
#include "platform/input/TouchControls.h"
#include "platform/storage/Preferences.h"
#include "session/GameSession.h"

namespace dojo::session {

namespace {

void readKey(const platform::Preferences& preferences, std::string_view key, platform::KeyCode& binding) {
  if (!preferences.hasKey(key)) return;
  const std::string name = preferences.getString(key);
  if (auto code = platform::keyCodeFromName(name)) {
    binding = *code;
    return;
  }
  platform::log::warning("The stored key binding " + std::string(key) + " names no key: \"" + name +
                         "\"; it stays " + std::string(platform::keyCodeName(binding)));
}

}  // namespace

void loadKeyBindings(const platform::Preferences& preferences, GameSession& session) {
  readKey(preferences, "leftKey", session.leftKey);
  readKey(preferences, "rightKey", session.rightKey);
  readKey(preferences, "upKey", session.upKey);
  readKey(preferences, "downKey", session.downKey);
  readKey(preferences, "pauseKey", session.pauseKey);
  readKey(preferences, "restartKey", session.restartKey);
}

void applyKeyBindings(const GameSession& session, platform::TouchControls& controls) {
  using platform::TouchAction;
  controls.keyBindings = {{session.leftKey, TouchAction::Left},
                          {session.rightKey, TouchAction::Right},
                          {session.upKey, TouchAction::UpR},
                          {session.downKey, TouchAction::DownR}};
  controls.pauseKey = session.pauseKey;
  controls.restartKey = session.restartKey;
}

}  // namespace dojo::session
