// The battle's music bars and HUD beat pulses, from the "stageBars" block of
// data/scenes/Battle.json: the bars' settings and the fixed view they are seen through, and the
// HUD images each kind of pulse moves. Plain records; the reader is strict like the rest of the file.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <vector>

#include "frontend/SpectrumBarsSettings.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/LookAtProjection.h"
#include "platform/helpers/Result.h"

namespace dojo::app {

struct PulseImageData {
  platform::Rect rect;
  platform::Color color;
  float from = 0;
  float to = 1;
};

// By kind, in the order alpha, fill, scale, position.
inline constexpr std::array<const char*, 4> pulseKinds{"alpha", "fill", "scale", "position"};

struct StageBarsData {
  frontend::SpectrumBarsSettings bars;
  platform::LookAtProjection view;
  std::array<std::vector<PulseImageData>, 4> pulses;  // by pulseKinds
};

// `path` names the block in errors.
platform::Result<StageBarsData> readStageBarsData(const nlohmann::json& block, const std::string& path);

}  // namespace dojo::app
