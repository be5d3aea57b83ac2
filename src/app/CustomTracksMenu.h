// Assembles the "Your Music" scene (CustomTracksMenu) from data/scenes/CustomTracksMenu.json: the
// menu's backdrop and title, the custom-track screen with its analyzer, its metronome and its view,
// the file browser and the track list it opens. Scene data that cannot be read leaves the scene
// with its reason and a way back.
#pragma once

namespace dojo::platform {
class Scene;
}

namespace dojo::app {

struct GameServices;

void buildCustomTracksMenu(platform::Scene& scene, GameServices& services);

}  // namespace dojo::app
