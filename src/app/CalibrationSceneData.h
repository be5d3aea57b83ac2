// Designer values of the calibration scene, the "calibration" object of
// data/scenes/Calibration.json, read strictly: a missing or mistyped field is an error naming it.
#pragma once

#include <string_view>

#include "frontend/CalibrationLayout.h"
#include "platform/helpers/Result.h"

namespace dojo::app {

struct CalibrationSceneData {
  float bpm = 120;
  float metronomeFrequency = 1000;
  float metronomeSeconds = 0.05f;
  float metronomeVolume = 0.8f;
  float amplitudeA = 0, amplitudeB = 0;
  frontend::CalibrationLayout layout;
};

// The whole scene file's text.
platform::Result<CalibrationSceneData> parseCalibrationSceneData(std::string_view json);

}  // namespace dojo::app
