/*
 * Builds the Sandbox's visualizer from the "visualizer" block of its scene data. readVisualizer
 * checks the whole block and stops at the first problem, and objects are created only after it
 * succeeds. One audio source then feeds the bars and the optional probe, while the controls act on
 * the bars. A missing song does not stop the build: the scene is made without sound and the caller
 * gets nothing back.
 */
#include "app/SandboxVisualizer.h"

#include <nlohmann/json.hpp>

#include <string>

#include "app/BattleStage.h"
#include "app/GameServices.h"
#include "app/SpectrumBarsData.h"
#include "frontend/HideSelf.h"
#include "frontend/HintText.h"
#include "frontend/LocalizationManager.h"
#include "frontend/ReloadButton.h"
#include "frontend/ScreenEffect.h"
#include "frontend/SpectrumBars.h"
#include "frontend/SpectrumBarsControls.h"
#include "frontend/SpectrumProbe.h"
#include "frontend/SpinTester.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/helpers/EnumNames.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"

namespace dojo::app {

namespace {

using nlohmann::json;

// The initial values are not fallbacks for missing keys: readVisualizer either fills each of these
// fields from the data or fails.
struct VisualizerData {
  int songLevel = 1;
  frontend::SpectrumBarsSettings bars;
  platform::Color tint;
  float tintOpacity = 100;
  bool probe = false;
  combat::CameraEffect screenEffect = combat::CameraEffect::None;
  frontend::SpinTesterLook spin;
  std::string hint;
  float hintSeconds = 0;
  frontend::HintLook hintLook;
};

// A missing block arrives as JSON null and is refused by the same object test as a block of the
// wrong type.
platform::Result<frontend::SpinTesterLook> readSpin(const json& block) {
  using R = platform::Result<frontend::SpinTesterLook>;
  if (!block.is_object()) return R::failure("visualizer.spinTester is not an object");
  frontend::SpinTesterLook look;
  // Looked up with contains first, because operator[] on a const JSON object must not be given a
  // key that is absent.
  const json* centre = block.contains("centre") ? &block["centre"] : nullptr;
  if (centre == nullptr || !centre->is_array() || centre->size() != 2 || !(*centre)[0].is_number() ||
      !(*centre)[1].is_number())
    return R::failure("visualizer.spinTester.centre is not [x, y]");
  look.centre = {(*centre)[0].get<float>(), (*centre)[1].get<float>()};
  // The key goes into the message, so a torque of -1 is reported as "visualizer.spinTester.torque
  // is not a number 0 … 1e6".
  for (const char* key : {"radius", "torque"}) {
    if (!block.contains(key) || !block[key].is_number() || !(block[key].get<float>() >= 0) ||
        !(block[key].get<float>() < 1e6f))
      return R::failure(std::string("visualizer.spinTester.") + key + " is not a number 0 … 1e6");
  }
  look.radius = block["radius"].get<float>();
  look.torque = block["torque"].get<float>();
  // A missing colour is passed on as JSON null, with the path to name it by, and readBarColor's
  // failure is returned as it is.
  auto color = readBarColor(block.contains("color") ? block["color"] : json(), "visualizer.spinTester.color");
  if (!color) return R::failure(color.error());
  auto stripe =
      readBarColor(block.contains("stripe") ? block["stripe"] : json(), "visualizer.spinTester.stripe");
  if (!stripe) return R::failure(stripe.error());
  look.color = *color;
  look.stripe = *stripe;
  return look;
}

platform::Result<VisualizerData> readVisualizer(const json& root) {
  using R = platform::Result<VisualizerData>;
  // Text that did not parse arrives as a discarded value, which is no object, so broken JSON is
  // reported here too.
  if (!root.is_object() || !root.contains("visualizer")) return R::failure("visualizer is missing");
  const json& block = root["visualizer"];
  if (!block.is_object()) return R::failure("visualizer is not an object");
  VisualizerData data;
  // Gives null both for a missing key and for a value that is not a number. The pointer leads into
  // root's own data and is valid while root lives.
  auto number = [&](const char* key) -> const json* {
    auto it = block.find(key);
    return it != block.end() && it->is_number() ? &*it : nullptr;
  };
  const json* level = number("songLevel");
  // A number written with a decimal point is stored as floating, so 3 passes and 3.0 is refused.
  if (level == nullptr || !level->is_number_integer())
    return R::failure("visualizer.songLevel is not a whole number");
  data.songLevel = level->get<int>();
  const json* opacity = number("tintOpacity");
  if (opacity == nullptr) return R::failure("visualizer.tintOpacity is not a number");
  data.tintOpacity = opacity->get<float>();
  if (!block.contains("probe") || !block["probe"].is_boolean())
    return R::failure("visualizer.probe is not true or false");
  data.probe = block["probe"].get<bool>();
  // A missing key or a value that is not a string becomes an empty optional, so one test below
  // covers these and a name that is no effect. To have no effect the data must say "None"; leaving
  // the key out is an error.
  const auto effect =
      block.contains("screenEffect") && block["screenEffect"].is_string()
          ? platform::enumFromName<combat::CameraEffect>(block["screenEffect"].get<std::string>())
          : std::nullopt;
  if (!effect)
    return R::failure(
        "visualizer.screenEffect is not a camera effect (None, Rain, Embers, Mist, Storm, Vignette)");
  data.screenEffect = *effect;
  if (!block.contains("bars")) return R::failure("visualizer.bars is missing");
  auto bars = readSpectrumBarsSettings(block["bars"], "visualizer.bars");
  if (!bars) return R::failure(bars.error());
  data.bars = *bars;
  auto tint = readBarColor(block.contains("tintColor") ? block["tintColor"] : json(), "visualizer.tintColor");
  if (!tint) return R::failure(tint.error());
  data.tint = *tint;
  auto spin = readSpin(block.contains("spinTester") ? block["spinTester"] : json());
  if (!spin) return R::failure(spin.error());
  data.spin = *spin;
  const json* hint = block.contains("hint") ? &block["hint"] : nullptr;
  if (hint == nullptr || !hint->is_object()) return R::failure("visualizer.hint is not an object");
  if (!hint->contains("text") || !(*hint)["text"].is_string())
    return R::failure("visualizer.hint.text is not a text");
  // The data hold a text key. It is looked up once, here, so the hint carries the language set at
  // this moment.
  data.hint = frontend::LocalizationManager::getText((*hint)["text"].get<std::string>());
  // Both ends are allowed: 0 and 10000 pass, -1 and 10001 are refused.
  for (const char* key : {"seconds", "y", "size"}) {
    if (!hint->contains(key) || !(*hint)[key].is_number() || !((*hint)[key].get<float>() >= 0) ||
        !((*hint)[key].get<float>() <= 10000))
      return R::failure(std::string("visualizer.hint.") + key + " is not a number 0 … 10000");
  }
  data.hintSeconds = (*hint)["seconds"].get<float>();
  data.hintLook.y = (*hint)["y"].get<float>();
  data.hintLook.size = (*hint)["size"].get<float>();
  auto hintColor = readBarColor(hint->contains("color") ? (*hint)["color"] : json(), "visualizer.hint.color");
  if (!hintColor) return R::failure(hintColor.error());
  data.hintLook.text = *hintColor;
  return data;
}

}  // namespace

// Both early returns come before the first createObject, so refused data leave the scene as it
// was.
std::optional<SandboxSong> buildSandboxVisualizer(
    platform::Scene& scene, GameServices& services,
    const std::function<std::optional<SandboxSong>(int)>& song) {
  const auto text = platform::Resources::shared().loadText("scenes/Sandbox");
  if (!text) {
    platform::log::warning("Sandbox: no visualizer: " + text.error());
    return std::nullopt;
  }
  // With false as the last argument a syntax error gives a discarded value instead of an
  // exception; readVisualizer then refuses it.
  const json root = json::parse(*text, nullptr, false);
  auto data = readVisualizer(root);
  if (!data) {
    platform::log::warning("Sandbox: no visualizer: " + data.error());
    return std::nullopt;
  }
  // The song function may be empty, which counts as having no song.
  std::optional<SandboxSong> playing = song ? song(data->songLevel) : std::nullopt;
  // Only a warning: the bars, wheel and hint are still built, over a source that plays nothing.
  if (!playing || !playing->clip)
    platform::log::warning("Sandbox: no catalogue song " + std::to_string(data->songLevel) + " to play");

  platform::Object& object = scene.createObject("Visualizer");
  // The bars and the probe get this source's address, so its component sits on the same object as
  // theirs.
  platform::AudioSource& source =
      object.addComponent<platform::AudioSourceComponent>(services.mixer).source();
  source.setOutputGroup(platform::MixerGroup::Music);
  if (playing && playing->clip) {
    // The clip and the loop flag are set before play, so playback starts with both in place.
    source.setClip(playing->clip);
    source.setLoop(true);
    source.play();
  }
  auto& bars = object.addComponent<frontend::SpectrumBars>(data->bars, &services.mixer, &source,
                                                           services.screenWidth, services.screenHeight);
  bars.drawOrder = -50;  // over the backdrop, under the interface
  object.addComponent<frontend::SpectrumBarsControls>(services.input, bars, data->tint, data->tintOpacity);
  if (data->probe) object.addComponent<frontend::SpectrumProbe>(&source);
  object.addComponent<frontend::ReloadButton>(services.input);
  // The draw orders form one stack: bars -50, camera effect -45, wheel -40, hint 150. A new layer
  // has to be fitted between these numbers.
  object.addComponent<frontend::SpinTester>(services.input, data->spin).drawOrder = -40;
  // An arena's camera effect over the bars, under the wheel and the interface.
  auto& effect = object.addComponent<frontend::ScreenEffect>(data->screenEffect, services.screenWidth,
                                                             services.screenHeight);
  effect.drawOrder = -45;
  // The preference is stored as text. Flashes are off only for exactly "false"; an unset
  // preference counts as "true".
  effect.flashes = services.preferences.getString(stageFlashesKey, "true") != "false";
  // The keys' hint goes by itself after a while.
  platform::Object& hint = scene.createObject("Hint");
  hint.addComponent<frontend::HintText>(data->hint, data->hintLook, services.screenWidth).drawOrder = 150;
  // The hint has an object of its own, apart from the bars and the source, so its timed hiding is
  // set up for the hint alone.
  hint.addComponent<frontend::HideSelf>().after = data->hintSeconds;
  // A song without a clip is returned as nothing, so a caller that gets a song can rely on its
  // clip being there and started.
  return playing && playing->clip ? playing : std::nullopt;
}

}  // namespace dojo::app
