// The six rebindable keys of the fight, each with its stored-preference key, its default key and
// the game session's binding it changes.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"
#include "platform/input/KeyCode.h"

namespace dojo::session {
class GameSession;
}

namespace dojo::frontend {

enum class BindingSlot { Left = 0, Right = 1, Up = 2, Down = 3, Pause = 4, Restart = 5 };

inline constexpr std::array allBindingSlots{BindingSlot::Left, BindingSlot::Right, BindingSlot::Up,
                                            BindingSlot::Down, BindingSlot::Pause, BindingSlot::Restart};

// "leftKey" … "restartKey".
std::string_view bindingPreferenceKey(BindingSlot slot);
// Left, right, up and down arrow, Escape, Return.
platform::KeyCode defaultBinding(BindingSlot slot);
platform::KeyCode& sessionBinding(session::GameSession& session, BindingSlot slot);
// The four that fight (left, right, up, down): a fighter without one of them cannot play.
constexpr bool isFightAction(BindingSlot slot) {
  return slot != BindingSlot::Pause && slot != BindingSlot::Restart;
}

}  // namespace dojo::frontend

namespace dojo::platform {

template <>
struct EnumNames<frontend::BindingSlot> {
  static constexpr std::array values = {
      std::pair{frontend::BindingSlot::Left, std::string_view{"Left"}},
      std::pair{frontend::BindingSlot::Right, std::string_view{"Right"}},
      std::pair{frontend::BindingSlot::Up, std::string_view{"Up"}},
      std::pair{frontend::BindingSlot::Down, std::string_view{"Down"}},
      std::pair{frontend::BindingSlot::Pause, std::string_view{"Pause"}},
      std::pair{frontend::BindingSlot::Restart, std::string_view{"Restart"}},
  };
};

}  // namespace dojo::platform
