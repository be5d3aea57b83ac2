#include "app/SandboxVisualizer.h"

#include <nlohmann/json.hpp>

#include <string>

#include "app/GameServices.h"
#include "app/SpectrumBarsData.h"
#include "frontend/SpectrumBars.h"
#include "frontend/SpectrumBarsControls.h"
#include "frontend/SpectrumProbe.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Resources.h"

namespace dojo::app {

namespace {

using nlohmann::json;

struct VisualizerData {
  int songLevel = 1;
  frontend::SpectrumBarsSettings bars;
  platform::Color tint;
  float tintOpacity = 100;
  bool probe = false;
};

platform::Result<VisualizerData> readVisualizer(const json& root) {
  using R = platform::Result<VisualizerData>;
  if (!root.is_object() || !root.contains("visualizer")) return R::failure("visualizer is missing");
  const json& block = root["visualizer"];
  if (!block.is_object()) return R::failure("visualizer is not an object");
  VisualizerData data;
  auto number = [&](const char* key) -> const json* {
    auto it = block.find(key);
    return it != block.end() && it->is_number() ? &*it : nullptr;
  };
  const json* level = number("songLevel");
  if (level == nullptr || !level->is_number_integer())
    return R::failure("visualizer.songLevel is not a whole number");
  data.songLevel = level->get<int>();
  const json* opacity = number("tintOpacity");
  if (opacity == nullptr) return R::failure("visualizer.tintOpacity is not a number");
  data.tintOpacity = opacity->get<float>();
  if (!block.contains("probe") || !block["probe"].is_boolean())
    return R::failure("visualizer.probe is not true or false");
  data.probe = block["probe"].get<bool>();
  if (!block.contains("bars")) return R::failure("visualizer.bars is missing");
  auto bars = readSpectrumBarsSettings(block["bars"], "visualizer.bars");
  if (!bars) return R::failure(bars.error());
  data.bars = *bars;
  auto tint = readBarColor(block.contains("tintColor") ? block["tintColor"] : json(), "visualizer.tintColor");
  if (!tint) return R::failure(tint.error());
  data.tint = *tint;
  return data;
}

}  // namespace

std::optional<SandboxSong> buildSandboxVisualizer(
    platform::Scene& scene, GameServices& services,
    const std::function<std::optional<SandboxSong>(int)>& song) {
  const auto text = platform::Resources::shared().loadText("scenes/Sandbox");
  if (!text) {
    platform::log::warning("Sandbox: no visualizer: " + text.error());
    return std::nullopt;
  }
  const json root = json::parse(*text, nullptr, false);
  auto data = readVisualizer(root);
  if (!data) {
    platform::log::warning("Sandbox: no visualizer: " + data.error());
    return std::nullopt;
  }
  std::optional<SandboxSong> playing = song ? song(data->songLevel) : std::nullopt;
  if (!playing || !playing->clip)
    platform::log::warning("Sandbox: no catalogue song " + std::to_string(data->songLevel) + " to play");

  platform::Object& object = scene.createObject("Visualizer");
  platform::AudioSource& source =
      object.addComponent<platform::AudioSourceComponent>(services.mixer).source();
  source.setOutputGroup(platform::MixerGroup::Music);
  if (playing && playing->clip) {
    source.setClip(playing->clip);
    source.setLoop(true);
    source.play();
  }
  auto& bars = object.addComponent<frontend::SpectrumBars>(data->bars, &services.mixer, &source,
                                                           services.screenWidth, services.screenHeight);
  bars.drawOrder = -50;  // over the backdrop, under the interface
  object.addComponent<frontend::SpectrumBarsControls>(services.input, bars, data->tint, data->tintOpacity);
  if (data->probe) object.addComponent<frontend::SpectrumProbe>(&source);
  return playing && playing->clip ? playing : std::nullopt;
}

}  // namespace dojo::app
