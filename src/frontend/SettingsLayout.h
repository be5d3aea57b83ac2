// The settings panel as designers set it in the scene data: where it stands, its texts' keys, the two
// label colours of gated menu buttons and which menu actions wait for calibration or the
// tutorial.
#pragma once

#include <string>
#include <vector>

#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

// Keys of the Interface sheet; the panel shows their texts in the player's language.
struct SettingsTexts {
  std::string title = "settings_title";
  std::string keysTitle = "settings_keys_title";
  std::string soundVolume = "settings_sound_volume";
  std::string musicVolume = "settings_music_volume";
  std::string resolution = "settings_resolution";
  std::string fullscreen = "settings_fullscreen";
  std::string apply = "settings_apply";
  std::string language = "settings_language";
  std::string calibrate = "settings_calibrate";
  std::string calibrationHint = "settings_calibration_hint";
  std::string controls = "settings_controls";
  std::string defaults = "settings_defaults";
  std::string close = "settings_close";
  std::string done = "settings_done";
  std::string rebind = "settings_rebind";
  std::string gamepad = "settings_gamepad";
  std::string noGamepad = "settings_no_gamepad";
  std::string press = "settings_press";
  std::string noKey = "settings_no_key";
  // "{actions}": the unbound actions' names.
  std::string unboundWarning = "settings_unbound_warning";
  std::string noCalibration = "settings_no_calibration";
  // The six slots' labels, Left … Restart.
  std::vector<std::string> slots{"settings_slot_left", "settings_slot_right", "settings_slot_up",
                                 "settings_slot_down", "settings_slot_pause", "settings_slot_restart"};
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
