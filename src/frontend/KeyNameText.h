// A key as the player reads it, in the player's language ("Right Arrow", "Pfeil rechts"): the
// bindings keep storing the key-code names ("RightArrow"); only what is shown is readable.
// Letters, digits, printable symbols and F keys show themselves; the rest are Interface keys
// "key_" + the key-code name, the keypad's, mouse's and pad's keys one pattern each.
#pragma once

#include <string>

#include "platform/input/KeyCode.h"

namespace dojo::frontend {

std::string keyDisplayName(platform::KeyCode key);

}  // namespace dojo::frontend
