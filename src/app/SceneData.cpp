#include "app/SceneData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

#include "platform/helpers/Log.h"
#include "platform/storage/Resources.h"

namespace dojo::app {

namespace {

using nlohmann::json;
using platform::Color;

class FieldReader {
 public:
  FieldReader(const json& object, const std::string& source) : object_(object), source_(source) {}

  void read(const char* key, std::string& value) const {
    if (const json* field = find(key, json::value_t::string)) value = field->get<std::string>();
  }
  void read(const char* key, float& value) const {
    // Clamped first: a double beyond the target's range does not convert.
    if (const json* field = number(key)) {
      value = static_cast<float>(std::clamp(field->get<double>(), -1e30, 1e30));
    }
  }
  void read(const char* key, int& value) const {
    if (const json* field = number(key))
      value = static_cast<int>(std::clamp(field->get<double>(), -1e9, 1e9));
  }
  // "#rrggbb" or "#rrggbbaa".
  void read(const char* key, Color& value) const {
    const json* field = find(key, json::value_t::string);
    if (!field) return;
    const std::string text = field->get<std::string>();
    const bool wellFormed = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!wellFormed) {
      wrongType(key, "a colour \"#rrggbb\" or \"#rrggbbaa\"");
      return;
    }
    auto channel = [&text](std::size_t at) {
      return static_cast<std::uint8_t>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16));
    };
    value = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : std::uint8_t{255}};
  }
  // A nested object, or null when absent or not an object.
  const json* object(const char* key) const { return find(key, json::value_t::object); }
  const json* array(const char* key) const { return find(key, json::value_t::array); }
  const std::string& source() const { return source_; }

 private:
  const json* find(const char* key, json::value_t type) const {
    auto it = object_.find(key);
    if (it == object_.end()) return nullptr;
    if (it->type() != type) {
      wrongType(key, type == json::value_t::string   ? "a text"
                     : type == json::value_t::object ? "an object"
                                                     : "a list");
      return nullptr;
    }
    return &*it;
  }
  const json* number(const char* key) const {
    auto it = object_.find(key);
    if (it == object_.end()) return nullptr;
    if (!it->is_number()) {
      wrongType(key, "a number");
      return nullptr;
    }
    return &*it;
  }
  void wrongType(const char* key, const char* expected) const {
    platform::log::warning(source_ + ": \"" + key + "\" is not " + expected + "; the default is used");
  }

  const json& object_;
  const std::string& source_;
};

void readTheme(const FieldReader& fields, frontend::MenuTheme& theme) {
  fields.read("backgroundTop", theme.backgroundTop);
  fields.read("backgroundBottom", theme.backgroundBottom);
  fields.read("accent", theme.accent);
  fields.read("accentSecondary", theme.accentSecondary);
  fields.read("text", theme.text);
  fields.read("mutedText", theme.mutedText);
  fields.read("button", theme.button);
  fields.read("buttonFocused", theme.buttonFocused);
}

void readButtons(const json& list, const std::string& source,
                 std::vector<frontend::MenuButtonEntry>& buttons) {
  buttons.clear();
  for (const json& item : list) {
    if (!item.is_object()) {
      platform::log::warning(source + ": a button that is not an object is left out");
      continue;
    }
    frontend::MenuButtonEntry entry;
    FieldReader fields(item, source);
    fields.read("label", entry.label);
    fields.read("action", entry.action);
    buttons.push_back(std::move(entry));
  }
}

}  // namespace

MenuSceneData parseMenuSceneData(std::string_view text, const std::string& source) {
  MenuSceneData data;
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {  // a syntax error, or a number beyond a double (out_of_range)
    platform::log::error(source + " cannot be read: " + e.what());
    return data;
  }
  if (!document.is_object()) {
    platform::log::error(source + " does not hold an object of scene values");
    return data;
  }

  FieldReader fields(document, source);
  frontend::MenuScreenLayout& screen = data.screen;
  if (const json* theme = fields.object("theme")) readTheme(FieldReader(*theme, source), screen.theme);
  fields.read("backgroundBands", screen.backgroundBands);
  fields.read("title", screen.title);
  fields.read("titleSize", screen.titleSize);
  fields.read("titleY", screen.titleY);
  fields.read("titlePulseBpm", screen.titlePulseBpm);
  fields.read("titlePulseScale", screen.titlePulseScale);
  fields.read("subtitle", screen.subtitle);
  fields.read("subtitleSize", screen.subtitleSize);
  fields.read("subtitleGap", screen.subtitleGap);
  if (const json* buttons = fields.array("buttons")) readButtons(*buttons, source, screen.buttons);
  fields.read("backAction", screen.backAction);
  fields.read("buttonsY", screen.buttonsY);
  fields.read("buttonWidth", screen.buttonWidth);
  fields.read("buttonHeight", screen.buttonHeight);
  fields.read("buttonSpacing", screen.buttonSpacing);
  fields.read("buttonLabelSize", screen.buttonLabelSize);
  fields.read("clickVolume", screen.clickVolume);

  if (const json* notice = fields.object("storageNotice")) {
    FieldReader noticeFields(*notice, source);
    noticeFields.read("text", data.storageNotice.text);
    noticeFields.read("y", data.storageNotice.y);
    noticeFields.read("height", data.storageNotice.height);
    noticeFields.read("size", data.storageNotice.size);
  }

  if (const json* panel = fields.object("musicPanel")) {
    FieldReader panelFields(*panel, source);
    frontend::MusicPanelLayout& layout = data.musicPanel;
    layout.shown = true;
    panelFields.read("x", layout.x);
    panelFields.read("y", layout.y);
    panelFields.read("width", layout.width);
    panelFields.read("height", layout.height);
    panelFields.read("rowHeight", layout.rowHeight);
    panelFields.read("titleSize", layout.titleSize);
    panelFields.read("rowSize", layout.rowSize);
    panelFields.read("showSeconds", layout.showSeconds);
  }

  if (const json* pulse = fields.object("beatPulse")) {
    FieldReader pulseFields(*pulse, source);
    frontend::BeatPulseLayout& layout = data.beatPulse;
    pulseFields.read("bpm", layout.bpm);
    pulseFields.read("centreY", layout.centreY);
    pulseFields.read("radius", layout.radius);
    pulseFields.read("swell", layout.swell);
    pulseFields.read("barY", layout.barY);
    pulseFields.read("barWidth", layout.barWidth);
  }
  return data;
}

MenuSceneData loadMenuSceneData(std::string_view sceneName) {
  const std::string path = "scenes/" + std::string(sceneName);
  auto text = platform::Resources::shared().loadText(path);
  if (!text) {
    platform::log::error("Scene values for " + std::string(sceneName) + " missing: " + text.error());
    return {};
  }
  return parseMenuSceneData(*text, path + ".json");
}

}  // namespace dojo::app
