/*
 * Turns a key code into display text by testing code ranges, from the keys that show their own
 * character to those that need a translated name. Keypad, mouse and pad keys put their character
 * or number into a shared pattern, and what remains is looked up by its key-code name.
 */
#include "frontend/KeyNameText.h"

#include "frontend/LocalizationManager.h"

namespace dojo::frontend {

namespace {

using platform::KeyCode;

constexpr int codeOf(KeyCode key) { return static_cast<int>(key); }

// Both ends are included; the test relies on the keys of a group having consecutive codes.
bool within(KeyCode key, KeyCode first, KeyCode last) {
  return codeOf(key) >= codeOf(first) && codeOf(key) <= codeOf(last);
}

// The character a keypad key adds after "Keypad"; empty for none.
std::string keypadPart(KeyCode key) {
  if (within(key, KeyCode::Keypad0, KeyCode::Keypad9))
    return std::string(1, static_cast<char>('0' + codeOf(key) - codeOf(KeyCode::Keypad0)));
  switch (key) {
    case KeyCode::KeypadPeriod:
      return ".";
    case KeyCode::KeypadDivide:
      return "/";
    case KeyCode::KeypadMultiply:
      return "*";
    case KeyCode::KeypadMinus:
      return "-";
    case KeyCode::KeypadPlus:
      return "+";
    case KeyCode::KeypadEquals:
      return "=";
    default:
      // The empty result tells keyDisplayName() to go on to the next group.
      return {};
  }
}

}  // namespace

std::string keyDisplayName(KeyCode key) {
  // For 'a' the code is 97, and 97 - 97 + 65 gives 'A'. Space lies just outside the printable
  // range and gets a translated name.
  const int code = codeOf(key);
  // Printable keys (letters upper-case, as they are labelled) and the function keys.
  if (code > ' ' && code <= '~')
    return std::string(1, static_cast<char>(code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code));
  if (within(key, KeyCode::F1, KeyCode::F15)) return std::string(platform::keyCodeName(key));
  if (const std::string part = keypadPart(key); !part.empty())
    return LocalizationManager::formatText("key_keypad", {{"key", part}});
  if (within(key, KeyCode::Mouse0, KeyCode::Mouse6))
    return LocalizationManager::formatText("key_mouse",
                                           {{"number", std::to_string(code - codeOf(KeyCode::Mouse0))}});
  if (within(key, KeyCode::JoystickButton0, KeyCode::JoystickButton19))
    return LocalizationManager::formatText(
        "key_pad_button", {{"number", std::to_string(code - codeOf(KeyCode::JoystickButton0))}});
  const std::string_view name = platform::keyCodeName(key);
  // A code without a name shows as its bare number, so the label is not left blank.
  if (name.empty()) return std::to_string(code);
  return LocalizationManager::getText("key_" + std::string(name));
}

}  // namespace dojo::frontend
