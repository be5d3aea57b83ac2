// Puts the battle's music bars behind the stage's props, reading the level's music source, and
// the HUD images that pulse with the beat. Main thread.
#pragma once

#include <array>
#include <vector>

#include "app/StageBarsData.h"
#include "frontend/PulseTarget.h"

namespace dojo::platform {
class AudioSource;
class Mixer;
class Scene;
class UiElement;
}  // namespace dojo::platform

namespace dojo::frontend {
class BattleView;
struct BarLook;
}  // namespace dojo::frontend

namespace dojo::app {

using PulseTargets = std::array<std::vector<frontend::PulseTarget>, 4>;  // by pulseKinds

// The HUD's pulsing images, added to the root first so every panel covers them.
PulseTargets addPulseImages(platform::UiElement& hudRoot, const StageBarsData& data);

// The bars wear `look` (the arena's) when given, else the scene data's own.
void buildStageBars(platform::Scene& scene, const StageBarsData& data, platform::Mixer& mixer,
                    platform::AudioSource& music, frontend::BattleView& view, const PulseTargets& pulses,
                    const frontend::BarLook* look = nullptr);

}  // namespace dojo::app
