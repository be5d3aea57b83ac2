// Reads a spectrum visualizer's tuning from a scene file's JSON block: every setting must be
// present with its type and within its range; the error names the first that is not.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "frontend/SpectrumBarsSettings.h"
#include "platform/drawing/LookAtProjection.h"
#include "platform/helpers/Result.h"

namespace dojo::app {

// `path` names the block in errors ("spectrumBars").
platform::Result<frontend::SpectrumBarsSettings> readSpectrumBarsSettings(const nlohmann::json& block,
                                                                          const std::string& path);

// The bars' look alone (barWidth, cycleColors, colors, colorInterval, colorBlendTime, useGradient,
// gradient, bassParticleColor, glowHeight, glowAlpha), as an arena styles its bars.
platform::Result<frontend::BarLook> readBarLook(const nlohmann::json& block, const std::string& path);

// A colour "#rrggbb" or "#rrggbbaa"; `path` names it in the error.
platform::Result<platform::Color> readBarColor(const nlohmann::json& value, const std::string& path);

// A fixed view for bars whose own camera is off: {"eye": [x, y, z], "target": [x, y, z],
// "fieldOfView": degrees}.
platform::Result<platform::LookAtProjection> readBarsView(const nlohmann::json& block,
                                                          const std::string& path);

}  // namespace dojo::app
