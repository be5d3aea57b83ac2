// The settings panel as designers set it in the scene data: where it stands, its texts, the two
// label colours of gated menu buttons and which menu actions wait for calibration or the
// tutorial.
#pragma once

#include <string>
#include <vector>

#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

struct SettingsTexts {
  std::string title = "Settings";
  std::string keysTitle = "Controls";
  std::string soundVolume = "Sound volume";
  std::string musicVolume = "Music volume";
  std::string resolution = "Resolution";
  std::string fullscreen = "Fullscreen";
  std::string apply = "Apply";
  std::string language = "Language";
  std::string calibrate = "Calibrate";
  std::string calibrationHint = "Calibrate your input delay first.";
  std::string controls = "Controls";
  std::string defaults = "Defaults";
  std::string close = "Close";
  std::string done = "Done";
  std::string rebind = "Change";
  std::string gamepad = "Gamepad";
  std::string noGamepad = "No gamepad can be used.";
  std::string press = "--press--";
  std::string noKey = "NONE";
  std::string unboundWarning = "{actions} has no key. Close again to leave it so.";
  std::string noCalibration = "Calibration is not available.";
  // The six slots' labels, Left … Restart.
  std::vector<std::string> slots{"Left", "Right", "Up", "Down", "Pause", "Restart"};
};

struct SettingsLayout {
  platform::Rect panel{240, 60, 800, 600};
  float rowHeight = 52;
  float textSize = 24;
  float titleSize = 40;
  platform::Color panelColor{18, 14, 36, 240};
  platform::Color enabledLabel{244, 241, 255, 255};
  platform::Color disabledLabel{110, 104, 140, 255};
  SettingsTexts texts;
  // Menu button actions that need "InputDelay" / "TutorialCompleted" to be usable.
  std::vector<std::string> calibrationGated;
  std::vector<std::string> tutorialGated;
  // The slider position shown while no volume is stored.
  float defaultVolume = 1;
};

}  // namespace dojo::frontend
