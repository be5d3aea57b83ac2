/*
 * Reads the "backdrop" block of the main menu's scene data and uses it to attach pointer parallax
 * to the gradient and to create the gamepad cursor. Reading is all or nothing: the first bad value
 * ends it with a message, and then neither part is added. The scene must already hold its
 * "Background" object, so the menu has to be assembled first.
 */
#include "app/MenuBackdrop.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "app/SpectrumBarsData.h"
#include "frontend/GamepadCursor.h"
#include "frontend/GradientBackground.h"
#include "frontend/PointerParallax.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Resources.h"

namespace dojo::app {

namespace {

using nlohmann::json;

struct BackdropData {
  std::vector<float> depths;
  frontend::GamepadCursorSettings cursor;
};

// Each value is checked for presence and type before it is read, because `[]` on a const json
// needs an existing key and `get` throws on a wrong type.
platform::Result<BackdropData> readBackdrop(const json& root) {
  using R = platform::Result<BackdropData>;
  const json* block = root.is_object() && root.contains("backdrop") ? &root["backdrop"] : nullptr;
  if (block == nullptr || !block->is_object()) return R::failure("backdrop is not an object");
  BackdropData data;
  const json* depths = block->contains("depths") ? &(*block)["depths"] : nullptr;
  if (depths == nullptr || !depths->is_array() || depths->size() != 2)
    return R::failure("backdrop.depths is not two numbers");
  for (const json& d : *depths) {
    // Written as a negated comparison so that NaN is refused as well: −1 and 1 pass, 1.5 does not.
    if (!d.is_number() || !(std::abs(d.get<float>()) <= 1))
      return R::failure("backdrop.depths holds a number outside −1 … 1");
    data.depths.push_back(d.get<float>());
  }
  for (const char* key : {"cursorAxisX", "cursorAxisY"}) {
    if (!block->contains(key) || !(*block)[key].is_string())
      return R::failure(std::string("backdrop.") + key + " is not a text");
  }
  data.cursor.axisX = (*block)["cursorAxisX"].get<std::string>();
  data.cursor.axisY = (*block)["cursorAxisY"].get<std::string>();
  for (const char* key : {"cursorStep", "cursorShownSeconds"}) {
    // Both numbers may be 0 and at most 1000; the negated tests refuse NaN here too.
    if (!block->contains(key) || !(*block)[key].is_number() || !((*block)[key].get<float>() >= 0) ||
        !((*block)[key].get<float>() <= 1000))
      return R::failure(std::string("backdrop.") + key + " is not a number 0 … 1000");
  }
  data.cursor.step = (*block)["cursorStep"].get<float>();
  data.cursor.shownSeconds = (*block)["cursorShownSeconds"].get<float>();
  auto color =
      readBarColor(block->contains("cursorColor") ? (*block)["cursorColor"] : json(), "backdrop.cursorColor");
  if (!color) return R::failure(color.error());
  data.cursor.color = *color;
  return data;
}

}  // namespace

void addBackdropParallax(platform::Scene& scene, GameServices& services) {
  const auto text = platform::Resources::shared().loadText("scenes/MainMenu");
  // With exceptions off, malformed JSON gives a discarded value. That is no object, so it ends in
  // the same failure as a missing block.
  auto data = text ? readBackdrop(json::parse(*text, nullptr, false))
                   : platform::Result<BackdropData>::failure(text.error());
  if (!data) {
    platform::log::warning("Main menu: the backdrop stands still: " + data.error());
    return;
  }
  platform::Object* background = scene.find("Background");
  auto* gradient = background != nullptr ? background->getComponent<frontend::GradientBackground>() : nullptr;
  // A scene without the gradient has nothing to lean, and it gets no cursor either.
  if (gradient == nullptr) return;
  const platform::Vec2 screen{services.screenWidth, services.screenHeight};
  // The gradient only points to the parallax; the background object holds both components.
  gradient->parallax =
      &background->addComponent<frontend::PointerParallax>(services.input, data->depths, screen);
  // The first cursor stays for the run; the menu's later visits find it.
  if (frontend::GamepadCursor::instance() == nullptr)
    scene.createObject("GamepadCursor")
        .addComponent<frontend::GamepadCursor>(services.input, data->cursor, screen);
}

}  // namespace dojo::app
