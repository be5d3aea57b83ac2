// The player's language before the first scene of a run: a choice given on the command line,
// stored as the settings store it, else the stored one, else the system's.
#pragma once

#include <string>

namespace dojo::platform {
class Preferences;
class SceneManager;
}  // namespace dojo::platform

namespace dojo::app {

// Binds the localization to the run's preferences and scenes (until it is set up anew, as the
// run's end does) and picks the language. An unavailable `language` is logged and left.
void chooseLanguage(const std::string& language, platform::Preferences& preferences,
                    platform::SceneManager& scenes);

}  // namespace dojo::app
