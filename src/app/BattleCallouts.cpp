/*
 * Turns a JSON block into a checked FighterCalloutsLayout and puts the component that uses it into
 * the scene. The small readers each fetch one field and throw Bad with the field's full path when
 * it is absent or unfit. readCallouts catches Bad at the end, so a caller gets either a complete
 * layout or a failure naming the first bad field. buildFighterCallouts then needs such a layout
 * and an existing BattleView.
 */
#include "app/BattleCallouts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/SpectrumBarsData.h"
#include "frontend/BattleView.h"
#include "frontend/FighterCallouts.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::app {

namespace {

using nlohmann::json;

// Carries a message from the readers up to readCallouts. It is a type of its own so that only
// these reports become a failed Result; an exception of another type passes through.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const json& field(const json& block, const std::string& path, const char* key) {
  if (!block.is_object()) throw Bad(path + " is not an object");
  auto it = block.find(key);
  if (it == block.end()) throw Bad(path + "." + key + " is missing");
  return *it;
}

// Both bounds are allowed. The checks run on the double, before narrowing, against float bounds
// widened to double: 0.01f widens to slightly less than 0.01, so a duration of exactly 0.01 in the
// data is accepted.
float number(const json& block, const std::string& path, const char* key, float min, float max) {
  const json& v = field(block, path, key);
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || v.get<double>() > max)
    throw Bad(path + "." + key + " is not a number within " + std::to_string(min) + " … " +
              std::to_string(max));
  return v.get<float>();
}

std::string text(const json& block, const std::string& path, const char* key) {
  const json& v = field(block, path, key);
  if (!v.is_string()) throw Bad(path + "." + key + " is not a text");
  return v.get<std::string>();
}

frontend::FloatingTextLook look(const json& block, const std::string& path) {
  frontend::FloatingTextLook look;
  look.rise = number(block, path, "rise", -2000, 2000);
  look.duration = number(block, path, "duration", 0.01f, 30);
  look.size = number(block, path, "size", 4, 200);
  auto color = readBarColor(field(block, path, "color"), path + ".color");
  // readBarColor reports through its result instead of throwing, so its message is rethrown as Bad
  // to take the same way out as the others.
  if (!color) throw Bad(color.error());
  look.color = *color;
  return look;
}

}  // namespace

platform::Result<frontend::FighterCalloutsLayout> readCallouts(const json& block, const std::string& path) {
  try {
    frontend::FighterCalloutsLayout l;
    l.multiplier = look(field(block, path, "multiplier"), path + ".multiplier");
    l.pickUp = look(field(block, path, "pickUp"), path + ".pickUp");
    l.calloutHeight = number(block, path, "calloutHeight", -5000, 5000);
    l.multiplierText = text(block, path, "multiplierText");
    l.healthText = text(block, path, "healthText");
    l.chargeText = text(block, path, "chargeText");
    const json& weapons = field(block, path, "weaponTexts");
    // The exact size is checked before the loop below indexes the array, and the element types
    // before get is called, so a wrong entry gives this message instead of a JSON library
    // exception.
    if (!weapons.is_array() || weapons.size() != 3 ||
        !std::ranges::all_of(weapons, [](const json& w) { return w.is_string(); }))
      throw Bad(path + ".weaponTexts is not three texts (katana, disc, scythe)");
    // Shifted by one: the katana's text at index 0 goes to slot 1, the disc's to 2 and the
    // scythe's to 3. Slot 0 keeps its default.
    for (std::size_t i = 0; i < 3; ++i) l.weaponTexts[i + 1] = weapons[i].get<std::string>();
    l.stunnedText = text(block, path, "stunnedText");
    l.stunnedHeight = number(block, path, "stunnedHeight", -5000, 5000);
    l.stunnedSize = number(block, path, "stunnedSize", 4, 200);
    const std::string trailPath = path + ".trail";
    const json& trail = field(block, path, "trail");
    l.trail.spacing = number(trail, trailPath, "spacing", 1, 10000);
    l.trail.duration = number(trail, trailPath, "duration", 0.01f, 30);
    l.trail.strength = number(trail, trailPath, "strength", 0, 1);
    l.trail.lifetime = number(trail, trailPath, "lifetime", 0, 30);
    l.ghostWidth = number(block, path, "ghostWidth", 1, 2000);
    l.ghostHeight = number(block, path, "ghostHeight", 1, 2000);
    return l;
  } catch (const Bad& bad) {
    return platform::Result<frontend::FighterCalloutsLayout>::failure(bad.what());
  }
}

void buildFighterCallouts(platform::Scene& scene, const frontend::FighterCalloutsLayout& layout,
                          const frontend::BattleView& view) {
  auto& callouts =
      scene.createObject("Callouts").addComponent<frontend::FighterCallouts>(layout, view.worldView());
  // Taken from the view once, at building; a later change to the view's order is not followed
  // here.
  callouts.drawOrder = view.drawOrder + 1;  // over the stage, the world's texts under the interface's own
}

}  // namespace dojo::app
