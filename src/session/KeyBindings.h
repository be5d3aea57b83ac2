// The keyboard bindings of the fight: the six stored keys ("leftKey", "rightKey", "upKey",
// "downKey", "pauseKey", "restartKey", each the name of a key) read into the game session, and
// the session's bindings handed to the touch controls that the fighter reads. Main thread.
#pragma once

#include <string_view>

#include "platform/input/KeyCode.h"

namespace dojo::platform {
class Preferences;
class TouchControls;
}  // namespace dojo::platform

namespace dojo::session {

class GameSession;

// An absent key, or one naming no key, leaves the session's binding as it was (logged when
// the name is not a key).
void loadKeyBindings(const platform::Preferences& preferences, GameSession& session);
// One stored key read the same way: `fallback` when absent or naming no key.
platform::KeyCode readKeyBinding(const platform::Preferences& preferences, std::string_view key,
                                 platform::KeyCode fallback);
// All six of the session's bindings under their keys, a cleared one as "None".
void storeKeyBindings(const GameSession& session, platform::Preferences& preferences);

// Left and Right strike; Up and Down play on the right-hand actions (UpR, DownR). The
// controller's buttons are left as they are.
void applyKeyBindings(const GameSession& session, platform::TouchControls& controls);

}  // namespace dojo::session
