/*
 * Maps each slot to its preference key, default key and session field. Both tables are indexed by
 * the slot's numeric value, so their order must match the enum's.
 */
#include "frontend/BindingSlot.h"

#include "session/GameSession.h"

namespace dojo::frontend {

using platform::KeyCode;

std::string_view bindingPreferenceKey(BindingSlot slot) {
  constexpr std::array<std::string_view, 6> keys{"leftKey", "rightKey", "upKey",
                                                 "downKey", "pauseKey", "restartKey"};
  return keys[static_cast<std::size_t>(slot)];
}

KeyCode defaultBinding(BindingSlot slot) {
  constexpr std::array<KeyCode, 6> keys{KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow,
                                        KeyCode::DownArrow, KeyCode::Escape,     KeyCode::Return};
  return keys[static_cast<std::size_t>(slot)];
}

// Returns a reference into the session, so assigning through it rebinds the key; it must not
// outlive the session.
KeyCode& sessionBinding(session::GameSession& session, BindingSlot slot) {
  switch (slot) {
    case BindingSlot::Left:
      return session.leftKey;
    case BindingSlot::Right:
      return session.rightKey;
    case BindingSlot::Up:
      return session.upKey;
    case BindingSlot::Down:
      return session.downKey;
    case BindingSlot::Pause:
      return session.pauseKey;
    // Leaves the switch for the final return, which gives every path a result.
    case BindingSlot::Restart:
      break;
  }
  return session.restartKey;
}

}  // namespace dojo::frontend
