// The run's music panel shown on a menu scene: the main menu's full panel with its search box,
// or, where the scene data marks it a mirror, a compact copy of the same panel (now playing,
// seek bar, transport) that starts nothing when it appears and plays through no source of its own.
#pragma once

#include "frontend/MusicPanelLayout.h"

namespace dojo::platform {
class Scene;
}

namespace dojo::frontend {
class MenuScreen;
}

namespace dojo::app {

struct GameServices;

// Nothing when the scene data has no "musicPanel" or the run has no menu music.
void showMusicPanel(platform::Scene& scene, GameServices& services, frontend::MenuScreen& menu,
                    const frontend::MusicPanelLayout& layout);

}  // namespace dojo::app
