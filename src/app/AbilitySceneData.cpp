/*
 * Reads the abilities JSON into one AbilitySceneData, or gives an error for the first problem met.
 * loadAbilitySceneData fetches the text, parseAbilitySceneData parses it, and read() walks the
 * tree, with readAbility and readTexts taking the nested parts. The typed readers throw BadField,
 * which parseAbilitySceneData turns into a failed Result, so no partly filled data reaches a
 * caller.
 */
#include "app/AbilitySceneData.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>
#include <string>

#include "frontend/AbilityIcon.h"
#include "frontend/LocalizationManager.h"
#include "platform/helpers/EnumNames.h"
#include "platform/storage/Resources.h"

namespace dojo::app {

namespace {

using json = nlohmann::json;

// Lets the readers give up from any depth; its text begins with the full path of the field.
struct BadField : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The path argument is a prefix with its dot: cost under "abilities[2]." is reported as
// abilities[2].cost. A parent that is not an object is reported in the same way, as a missing
// field. The returned reference points into the parsed tree and must not outlive it.
const json& field(const json& object, const std::string& name, const std::string& path) {
  if (!object.is_object() || !object.contains(name)) throw BadField(path + name + " is missing");
  return object.at(name);
}

std::string text(const json& object, const std::string& name, const std::string& path) {
  const json& value = field(object, name, path);
  if (!value.is_string()) throw BadField(path + name + " is not a text");
  return value.get<std::string>();
}

// Whole numbers pass too: 2 and 2.0 read as the same value.
float number(const json& object, const std::string& name, const std::string& path) {
  const json& value = field(object, name, path);
  if (!value.is_number()) throw BadField(path + name + " is not a number");
  return value.get<float>();
}

// The test goes by how the number is written: 2 passes, 2.0 is refused.
int integer(const json& object, const std::string& name, const std::string& path) {
  const json& value = field(object, name, path);
  if (!value.is_number_integer()) throw BadField(path + name + " is not a whole number");
  return value.get<int>();
}

bool flag(const json& object, const std::string& name, const std::string& path) {
  const json& value = field(object, name, path);
  if (!value.is_boolean()) throw BadField(path + name + " is not true or false");
  return value.get<bool>();
}

// A text the player reads: the data holds its key (see the Interface sheets of data/Languages).
std::string localized(const json& object, const std::string& name, const std::string& path) {
  // The looked-up text is stored, not the key, so the data has to be read again to get the text in
  // another language.
  return frontend::LocalizationManager::getText(text(object, name, path));
}

// The checks come before the two push_backs at the end, so both lists grow together and shop entry
// i belongs to ability i.
void readAbility(const json& a, const std::string& path, AbilitySceneData& data) {
  combat::AbilityDef def;
  def.name = text(a, "name", path);
  if (def.name.empty()) throw BadField(path + "name is empty");
  def.description = localized(a, "description", path);
  const std::string effect = text(a, "effect", path);
  const auto known = platform::enumFromName<combat::AbilityEffect>(effect);
  if (!known) throw BadField(path + "effect \"" + effect + "\" is no ability effect");
  def.effect = *known;
  def.value = number(a, "value", path);
  def.multiply = flag(a, "multiply", path);
  // A factor of 0 would wipe out whatever it multiplies; with multiply off, 0 is accepted.
  if (def.multiply && def.value == 0) throw BadField(path + "value 0 cannot multiply");
  def.notAtStart = flag(a, "notAtStart", path);
  def.durationBeats = integer(a, "durationBeats", path);
  def.cost = integer(a, "cost", path);
  if (def.cost < 0) throw BadField(path + "cost is negative");
  // Copies def.name, so it has to be built before def is moved from below.
  frontend::AbilityShopEntry entry{def.name, localized(a, "title", path), text(a, "picture", path)};
  if (!frontend::AbilityIcon::draws(entry.picture))
    throw BadField(path + "picture \"" + entry.picture + "\" is not one the icons draw");
  data.abilities.push_back(std::move(def));
  data.shop.entries.push_back(std::move(entry));
}

frontend::AbilityShopTexts readTexts(const json& t) {
  const std::string path = "shop.texts.";
  // The values are matched to the members of AbilityShopTexts by position. They are all texts, so
  // a swapped pair would still compile and show the wrong label.
  return {localized(t, "title", path),   localized(t, "points", path),    localized(t, "activeBar", path),
          localized(t, "cost", path),    localized(t, "unlock", path),    localized(t, "cancel", path),
          localized(t, "reset", path),   localized(t, "back", path),      localized(t, "notEnough", path),
          localized(t, "tooMany", path), localized(t, "unreadable", path)};
}

AbilitySceneData read(const json& root) {
  AbilitySceneData data;
  data.maxActive = integer(root, "maxActive", "");
  if (data.maxActive < 1) throw BadField("maxActive must be 1 or more");
  const json& abilities = field(root, "abilities", "");
  if (!abilities.is_array()) throw BadField("abilities is not a list");
  std::set<std::string> names;
  // An empty list passes and gives a shop without entries.
  for (std::size_t i = 0; i < abilities.size(); ++i) {
    readAbility(abilities[i], "abilities[" + std::to_string(i) + "].", data);
    // The ability is already stored when its name is checked, but the throw drops data as a whole.
    // Names are compared exactly, so two that differ only in case both pass.
    if (!names.insert(data.abilities.back().name).second)
      throw BadField("abilities[" + std::to_string(i) + "].name \"" + data.abilities.back().name +
                     "\" is given twice");
  }
  const json& shop = field(root, "shop", "");
  const std::string path = "shop.";
  data.shop.texts = readTexts(field(shop, "texts", path));
  data.shop.columns = integer(shop, "columns", path);
  if (data.shop.columns < 1) throw BadField("shop.columns must be 1 or more");
  data.shop.buttonWidth = number(shop, "buttonWidth", path);
  data.shop.buttonHeight = number(shop, "buttonHeight", path);
  data.shop.spacing = number(shop, "spacing", path);
  data.shop.gridY = number(shop, "gridY", path);
  data.shop.titleSize = number(shop, "titleSize", path);
  data.shop.textSize = number(shop, "textSize", path);
  data.shop.headingSize = number(shop, "headingSize", path);
  data.shop.barScale = number(shop, "barScale", path);
  data.shop.dialogWidth = number(shop, "dialogWidth", path);
  data.shop.dialogHeight = number(shop, "dialogHeight", path);
  return data;
}

}  // namespace

platform::Result<AbilitySceneData> parseAbilitySceneData(std::string_view text) {
  // The false turns the parser's exceptions off: bad syntax gives a discarded value, tested next.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded())
    return platform::Result<AbilitySceneData>::failure("Abilities scene data is not valid JSON");
  try {
    return read(root);
  } catch (const BadField& bad) {
    return platform::Result<AbilitySceneData>::failure(std::string("Abilities scene data: ") + bad.what());
  } catch (const json::exception& bad) {
    // Catches what the JSON library itself throws while values are read, so that callers get a
    // failed Result here too.
    return platform::Result<AbilitySceneData>::failure(std::string("Abilities scene data: ") + bad.what());
  }
}

platform::Result<AbilitySceneData> loadAbilitySceneData(const platform::Resources& resources) {
  auto loaded = resources.loadText("scenes/Abilities");
  // The loader's own error is passed on without the "Abilities scene data" prefix.
  if (!loaded) return platform::Result<AbilitySceneData>::failure(loaded.error());
  return parseAbilitySceneData(*loaded);
}

}  // namespace dojo::app
