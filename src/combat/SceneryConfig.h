// What an arena is made of, as its file gives it: the sky, light and fog, the weather over the
// cameras, the prop templates and the bands that place them. Plain record.
#pragma once

#include <string>
#include <vector>

#include "combat/CameraEffect.h"
#include "combat/PropBand.h"
#include "combat/PropTemplate.h"
#include "combat/SkyMaterial.h"
#include "platform/drawing/DrawList.h"

namespace dojo::combat {

struct SceneryConfig {
  std::string title;  // shown as it stands until texts are localised
  SkyMaterial skyMaterial = SkyMaterial::Gradient;
  CameraEffect cameraEffect = CameraEffect::None;
  platform::Color skyColor;
  platform::Color equatorColor;
  platform::Color groundColor;
  platform::Color fogColor;
  float fogDensity = 0;  // per unit of depth: fog share = 1 - exp(-density × z)
  bool startActive = true;
  std::vector<PropTemplate> templates;
  std::vector<PropBandSettings> bands;
};

}  // namespace dojo::combat
