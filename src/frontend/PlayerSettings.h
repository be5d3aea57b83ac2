// The player's settings as the settings screen keeps them in the stored preferences: which keys
// it owns, what each may hold, their defaults, and the edits the screen makes (a volume, a
// listed resolution, a flag, a key name that moves from the slot holding it, an offered
// language, the input delay). The command line edits through the same rules. Main thread.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/helpers/Result.h"
#include "platform/input/KeyCode.h"
#include "session/Volume.h"

namespace dojo::platform {
class Preferences;
}

namespace dojo::frontend {

struct PlayerSettingKeys {
  static constexpr std::string_view resolution = "resolution";
  static constexpr std::string_view fullscreen = "fullscreen";
  static constexpr std::string_view gamepad = "Gamepad";
  static constexpr std::string_view language = "Language";
  static constexpr std::string_view inputDelay = "InputDelay";
  static constexpr std::string_view tutorialCompleted = "TutorialCompleted";
};

// One setting as text: the stored value, else the screen's default (stored false).
struct SettingEntry {
  std::string key;
  std::string value;
  bool stored = false;
};

// Every key the screen shows, in its order (the two volumes, the screen mode, the language, the
// gamepad, the six keys, the input delay).
std::span<const std::string_view> settingKeys();
SettingEntry readSetting(const platform::Preferences& preferences, std::string_view key);

// Stores `value` under `key` when the screen could have; otherwise nothing is stored and the
// error says why. A key name taken from another slot leaves "None" there. `languages` are the
// ones offered.
platform::Status writeSetting(platform::Preferences& preferences, std::string_view key,
                              std::string_view value, std::span<const std::string> languages);

// The first page's defaults (volumes, screen mode, language) and the key page's (the six keys,
// no gamepad); resetSettings does both. Calibration and progress stay.
void resetSoundAndScreen(platform::Preferences& preferences);
void resetKeyPage(platform::Preferences& preferences);
void resetSettings(platform::Preferences& preferences);

// The stored volume 0..1; none when absent, or (logged) when stored as a text or blob.
std::optional<float> storedVolume(const platform::Preferences& preferences, session::VolumeKind kind);
// Keys of the keyboard only: no pointer or controller buttons and not None.
bool isKeyboardKey(platform::KeyCode key);
// A language name that can go nowhere near a path: no separators, dots at the start or controls.
bool isPlainLanguageName(std::string_view name);
// The stored language when it is one of `languages` and plain; else none (logged when stored).
std::optional<std::string> storedLanguage(const platform::Preferences& preferences,
                                          std::span<const std::string> languages);

}  // namespace dojo::frontend
