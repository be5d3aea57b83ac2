// The Sandbox's visualizer from the "visualizer" block of data/scenes/Sandbox.json: a catalogue
// song playing in a loop, a SpectrumBars of it with its orbit camera, the controls (layouts on
// Left/Right or the d-pad, the bar under the pointer tinted), the spectrum probe, an arena's
// camera effect over the bars ("screenEffect" by name), the spin tester (Up/Down) and F5 that
// starts the screen afresh. A block that cannot be read is logged and the screen opens without it.
#pragma once

#include <functional>
#include <optional>

#include "app/SandboxSong.h"

namespace dojo::platform {
class Scene;
}

namespace dojo::app {

struct GameServices;

// The song shown (its tempo drives the screen's beat pulse); nothing when none plays.
std::optional<SandboxSong> buildSandboxVisualizer(platform::Scene& scene, GameServices& services,
                                                  const std::function<std::optional<SandboxSong>(int)>& song);

}  // namespace dojo::app
