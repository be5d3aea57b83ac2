/*
 * Moves the six key bindings between the preferences, the game session and the touch controls.
 * Keys are stored by name, so reading goes through a name lookup that can fail, and each failure
 * falls back to the binding already held. Loading changes only the session; applyKeyBindings must
 * run afterwards for the controls to see the new keys.
 */
#include "session/KeyBindings.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/helpers/Log.h"
#include "platform/input/KeyCode.h"
#include "platform/input/TouchControls.h"
#include "platform/storage/Preferences.h"
#include "session/GameSession.h"

namespace dojo::session {

namespace {

// Passes the current binding as its own fallback, so a failed read writes back the value that was
// there.
void readKey(const platform::Preferences& preferences, std::string_view key, platform::KeyCode& binding) {
  binding = readKeyBinding(preferences, key, binding);
}

}  // namespace

platform::KeyCode readKeyBinding(const platform::Preferences& preferences, std::string_view key,
                                 platform::KeyCode fallback) {
  if (!preferences.hasKey(key)) return fallback;
  const std::string name = preferences.getString(key);
  if (auto code = platform::keyCodeFromName(name)) return *code;
  platform::log::warning("The stored key binding " + std::string(key) + " names no key: \"" + name +
                         "\"; it stays " + std::string(platform::keyCodeName(fallback)));
  return fallback;
}

void storeKeyBindings(const GameSession& session, platform::Preferences& preferences) {
  // These names must match the ones loadKeyBindings reads, or a stored key would not be found
  // again.
  const std::pair<std::string_view, platform::KeyCode> keys[] = {
      {"leftKey", session.leftKey}, {"rightKey", session.rightKey}, {"upKey", session.upKey},
      {"downKey", session.downKey}, {"pauseKey", session.pauseKey}, {"restartKey", session.restartKey}};
  for (const auto& [key, code] : keys) preferences.setString(key, platform::keyCodeName(code));
}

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
  // Assigns the whole table, so a key that was bound before and is not in the session any more
  // stops triggering its action.
  controls.keyBindings = {{session.leftKey, TouchAction::Left},
                          {session.rightKey, TouchAction::Right},
                          {session.upKey, TouchAction::UpR},
                          {session.downKey, TouchAction::DownR}};
  controls.pauseKey = session.pauseKey;
  controls.restartKey = session.restartKey;
}

}  // namespace dojo::session
