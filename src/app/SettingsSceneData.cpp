/*
 * Turns the settings panel's JSON into a SettingsSceneData that begins with its defaults, so the
 * file only overrides. Loading fetches the resource text and hands it to parsing, which opens the
 * document as an object, copies the panel's own fields and passes the nested texts to a helper.
 * The caller gets a usable panel either way: a missing resource or an unusable document yields the
 * plain defaults, not an error to handle.
 */
#include "app/SettingsSceneData.h"

#include "app/JsonFieldReader.h"
#include "platform/storage/Resources.h"

namespace dojo::app {

namespace {

void readTexts(const FieldReader& fields, frontend::SettingsTexts& texts) {
  fields.read("title", texts.title);
  fields.read("keysTitle", texts.keysTitle);
  fields.read("soundVolume", texts.soundVolume);
  fields.read("musicVolume", texts.musicVolume);
  fields.read("resolution", texts.resolution);
  fields.read("fullscreen", texts.fullscreen);
  fields.read("apply", texts.apply);
  fields.read("language", texts.language);
  fields.read("calibrate", texts.calibrate);
  fields.read("calibrationHint", texts.calibrationHint);
  fields.read("controls", texts.controls);
  fields.read("defaults", texts.defaults);
  fields.read("close", texts.close);
  fields.read("done", texts.done);
  fields.read("rebind", texts.rebind);
  fields.read("gamepad", texts.gamepad);
  fields.read("noGamepad", texts.noGamepad);
  fields.read("press", texts.press);
  fields.read("noKey", texts.noKey);
  fields.read("unboundWarning", texts.unboundWarning);
  fields.read("noCalibration", texts.noCalibration);
  // Read into a copy, because the list replaces the defaults whole or not at all: a file with five
  // texts leaves all six defaults standing and logs a warning.
  std::vector<std::string> slots = texts.slots;
  fields.read("slots", slots);
  if (slots.size() == texts.slots.size())
    texts.slots = slots;
  else
    platform::log::warning(fields.source() + ": \"slots\" needs six texts; the defaults are used");
}

}  // namespace

SettingsSceneData parseSettingsSceneData(std::string_view text, const std::string& source) {
  SettingsSceneData data;
  const std::optional<nlohmann::json> document = parseSceneObject(text, source);
  if (!document) return data;
  FieldReader fields(*document, source);
  frontend::SettingsLayout& layout = data.layout;
  if (const auto* panel = fields.object("panel")) {
    FieldReader at(*panel, source);
    at.read("x", layout.panel.x);
    at.read("y", layout.panel.y);
    at.read("width", layout.panel.w);
    at.read("height", layout.panel.h);
  }
  fields.read("rowHeight", layout.rowHeight);
  fields.read("textSize", layout.textSize);
  fields.read("titleSize", layout.titleSize);
  fields.read("panelColor", layout.panelColor);
  fields.read("enabledLabel", layout.enabledLabel);
  fields.read("disabledLabel", layout.disabledLabel);
  fields.read("calibrationGated", layout.calibrationGated);
  fields.read("tutorialGated", layout.tutorialGated);
  fields.read("defaultVolume", layout.defaultVolume);
  fields.read("gamepadHint", data.gamepadHint);
  // The wording sits in an object of its own, so it needs its own reader; without that object the
  // layout's default texts stay.
  if (const auto* texts = fields.object("texts")) readTexts(FieldReader(*texts, source), layout.texts);
  return data;
}

SettingsSceneData loadSettingsSceneData() {
  auto text = platform::Resources::shared().loadText("scenes/Settings");
  if (!text) {
    platform::log::error("Scene values for Settings missing: " + text.error());
    return {};
  }
  // The resource key has no extension; this second name is the source that warnings quote.
  return parseSettingsSceneData(*text, "scenes/Settings.json");
}

}  // namespace dojo::app
