// What the settings panel reaches beyond its preferences, bound by the scene assembly: the
// languages on offer and the switch between them, the window, the calibration screen, the menu
// music and whether a gamepad can be used. An empty hook does nothing (or says no).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontend/Resolution.h"

namespace dojo::frontend {

struct SettingsHooks {
  // The names the language dropdown lists, in its order.
  std::function<std::vector<std::string>()> languages;
  // Switches to that language; false when it cannot be used (nothing is stored then).
  std::function<bool(const std::string& name)> setLanguage;
  // The name of the language in use. When set, setLanguage keeps the choice (as its code) and
  // the panel never writes "Language" itself.
  std::function<std::string()> currentLanguage;
  std::function<void(Resolution size, bool fullscreen)> applyWindow;
  // The display's fullscreen sizes; none (or unset) where the display lists none.
  std::function<std::vector<Resolution>()> displaySizes;
  // Opens the calibration screen; false (the panel stays) when there is none.
  std::function<bool()> openCalibration;
  std::function<void()> resumeMusic;
  std::function<bool()> gamepadAvailable;
  // The click of a used control.
  std::function<void()> click;
};

}  // namespace dojo::frontend
