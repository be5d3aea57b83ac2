// Designer values of the settings panel, read from data/scenes/Settings.json: the panel's place,
// texts and colours, the menu actions gated by calibration and by the tutorial (the languages
// on offer are the text tables' own). A missing file or field is logged and the defaults stand in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/SettingsLayout.h"

namespace dojo::app {

struct SettingsSceneData {
  frontend::SettingsLayout layout;
  // Shown on the menu while a gamepad plays it (a key of the Interface sheet).
  std::string gamepadHint;
};

SettingsSceneData parseSettingsSceneData(std::string_view json, const std::string& source);
// The resource "scenes/Settings".
SettingsSceneData loadSettingsSceneData();

}  // namespace dojo::app
