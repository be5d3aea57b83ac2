// Assembles the calibration scene's fight-free part from data/scenes/Calibration.json: the
// looping metronome, the calibration with the touch controls and the preferences, and its
// view. The menu around it (title, Done) is built as every menu is. Main thread.
#pragma once

#include "platform/helpers/Result.h"

namespace dojo::platform {
class Scene;
}

namespace dojo::app {

struct GameServices;

// An error (logged) when the scene data cannot be read; the screen then shows only its menu.
platform::Status buildCalibration(platform::Scene& scene, GameServices& services);

}  // namespace dojo::app
