// The run's shared services, owned by the app for the whole run. Scene assembly (app/) hands
// each component the pieces it uses through its constructor; game code below app/ never
// reaches for this record itself, so its dependencies stay visible and tests pass their own.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/drawing/DisplaySize.h"
#include "platform/helpers/Reason.h"
#include "platform/storage/DataFolders.h"

namespace dojo::content {
struct TournamentRun;
}  // namespace dojo::content

namespace dojo::platform {
class Engine;
class OnlineService;
class Input;
class Mixer;
class Preferences;
class QualitySettings;
class TouchControls;
struct Rect;
}  // namespace dojo::platform

namespace dojo::app {

class MenuMusic;

struct GameServices {
  platform::Engine& engine;
  platform::Preferences& preferences;
  platform::QualitySettings& quality;
  const platform::Input& input;
  platform::TouchControls& touchControls;
  platform::Mixer& mixer;
  platform::DataFolders folders;
  float screenWidth = 1280;  // the logical screen the scenes draw into
  float screenHeight = 720;
  // Why the run's progress will not be saved (a read-only preferences file or data folder);
  // none when it will be. The main menu shows it.
  std::optional<platform::Reason> storageProblem;
  // The menus' music panel; null in runs without one (no catalogue).
  MenuMusic* menuMusic = nullptr;
  // The event server (ready when "tournamentServer" holds an address) and the events this run
  // downloaded from it; null in runs without them.
  platform::OnlineService* online = nullptr;
  content::TournamentRun* tournaments = nullptr;
  // Resizes the window (a headless run records the mode); unset: nothing happens.
  std::function<void(int width, int height, bool fullscreen)> setWindowMode;
  // The display's fullscreen sizes; none headless or unset.
  std::function<std::vector<platform::DisplaySize>()> displaySizes;
  // Shows or hides the system pointer (hidden while a gamepad plays the menus).
  std::function<void(bool visible)> showPointer;
};

}  // namespace dojo::app
