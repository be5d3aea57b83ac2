/*
 * Connects the stage bar data to live objects in two steps. addPulseImages creates the HUD images
 * and returns pointers to them grouped by kind; buildStageBars then takes those groups, so it has
 * to come second. It puts the bars and the pulsing on one scene object and hooks the bars' drawing
 * into the battle view.
 */
#include "app/StageBars.h"

#include "frontend/BattleView.h"
#include "frontend/MusicPulseUi.h"
#include "frontend/SpectrumBars.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Image.h"

namespace dojo::app {

PulseTargets addPulseImages(platform::UiElement& hudRoot, const StageBarsData& data) {
  PulseTargets targets;
  for (std::size_t kind = 0; kind < data.pulses.size(); ++kind) {
    for (const PulseImageData& pulse : data.pulses[kind]) {
      auto& image = hudRoot.add<platform::Image>(pulse.rect);
      image.name = std::string("Pulse ") + pulseKinds[kind];
      image.color = pulse.color;
      if (kind == 1) image.fillMethod = platform::FillMethod::Horizontal;
      // The target points at the image and does not own it, so the image has to live as long as it
      // is pulsed.
      targets[kind].push_back({&image, pulse.from, pulse.to});
    }
  }
  return targets;
}

void buildStageBars(platform::Scene& scene, const StageBarsData& data, platform::Mixer& mixer,
                    platform::AudioSource& music, frontend::BattleView& view, const PulseTargets& pulses,
                    const frontend::BarLook* look) {
  platform::Object& object = scene.createObject("StageBars");
  const float width = view.layout().screenWidth, height = view.layout().screenHeight;
  frontend::SpectrumBarsSettings settings = data.bars;
  if (look != nullptr) settings.look = *look;
  auto& bars = object.addComponent<frontend::SpectrumBars>(settings, &mixer, &music, width, height);
  bars.camera = data.view;
  bars.camera.viewportWidth = width;
  bars.camera.viewportHeight = height;
  bars.drawsItself = false;
  // With drawsItself off, this hook draws the bars. It holds a reference to the component, which
  // must exist whenever the view calls it.
  view.drawBehindProps = [&bars](platform::DrawList& list) { bars.drawBars(list); };

  // The indexes follow the order of pulseKinds; reordering that list means changing these lines
  // and the fill test above.
  auto& pulsing = object.addComponent<frontend::MusicPulseUi>();
  pulsing.alphaTargets = pulses[0];
  pulsing.fillTargets = pulses[1];
  pulsing.scaleTargets = pulses[2];
  pulsing.positionTargets = pulses[3];
}

}  // namespace dojo::app
