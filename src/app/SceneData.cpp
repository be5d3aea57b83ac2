/*
 * Turns the JSON of a menu scene into a MenuSceneData record. loadMenuSceneData fetches the text
 * by scene name and hands it to parseMenuSceneData, which starts from a record full of defaults
 * and overwrites what the document holds, block by block, through small readers for the theme, the
 * buttons, the banner and the badges. The source name travels along to the readers so that log
 * lines can tell which file they speak of. Neither entry point reports failure to its caller: a
 * record always comes back.
 */
#include "app/SceneData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

#include "app/JsonFieldReader.h"
#include "platform/helpers/Log.h"
#include "platform/storage/Resources.h"

namespace dojo::app {

namespace {

using nlohmann::json;

// Each colour is read on its own, so a theme block may name just the colours it changes and keep
// the default for the others.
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

// The file's list replaces the default buttons as a whole instead of being merged with them, and
// the order in the file becomes the order in the vector. An empty list therefore leaves the menu
// without buttons.
void readButtons(const json& list, const std::string& source,
                 std::vector<frontend::MenuButtonEntry>& buttons) {
  buttons.clear();
  for (const json& item : list) {
    if (!item.is_object()) {
      platform::log::warning(source + ": a button that is not an object is left out");
      continue;
    }
    // A fresh entry for each item keeps one button's values from leaking into the next. An object
    // that lacks a label or an action is still added, with the entry's default in that place.
    frontend::MenuButtonEntry entry;
    FieldReader fields(item, source);
    fields.read("label", entry.label);
    fields.read("action", entry.action);
    buttons.push_back(std::move(entry));
  }
}

void readTournamentBanner(const FieldReader& fields, TournamentBannerData& banner) {
  // The block's presence is what turns the banner on: even an empty object shows it, with default
  // places and colours.
  banner.shown = true;
  fields.read("x", banner.x);
  fields.read("y", banner.y);
  fields.read("width", banner.width);
  fields.read("height", banner.height);
  fields.read("badgeSize", banner.badgeSize);
  fields.read("headingSize", banner.headingSize);
  fields.read("nameSize", banner.nameSize);
  fields.read("countdownSize", banner.countdownSize);
  fields.read("offlineSize", banner.offlineSize);
  fields.read("headingColor", banner.heading);
  fields.read("nameColor", banner.name);
  fields.read("countdownColor", banner.countdown);
  fields.read("countdownFrameColor", banner.countdownFrame);
  fields.read("offlineColor", banner.offline);
  fields.read("heading", banner.headingText);
  fields.read("offline", banner.offlineText);
}

// Stricter than the buttons: an entry needs an id as well as being an object. From [5, {"image":
// "a"}, {"id": "x"}] only the last is kept, and the other two are each logged. Ids are not
// compared, so duplicates both stay.
void readBadges(const json& list, const std::string& source, std::vector<content::Badge>& badges) {
  badges.clear();
  for (const json& item : list) {
    if (!item.is_object()) {
      platform::log::warning(source + ": a badge that is not an object is left out");
      continue;
    }
    content::Badge badge;
    FieldReader fields(item, source);
    fields.read("id", badge.id);
    fields.read("image", badge.image);
    fields.read("exp", badge.exp);
    // Checked after reading, so an id that is absent and one that is written as an empty text are
    // dropped alike.
    if (badge.id.empty()) {
      platform::log::warning(source + ": a badge without an id is left out");
      continue;
    }
    badges.push_back(std::move(badge));
  }
}

}  // namespace

MenuSceneData parseMenuSceneData(std::string_view text, const std::string& source) {
  MenuSceneData data;
  const std::optional<json> document = parseSceneObject(text, source);
  // Text that gives no JSON object ends here with the untouched defaults.
  if (!document) return data;

  FieldReader fields(*document, source);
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
  // The list is cleared only inside readButtons, so a scene without a "buttons" array keeps the
  // default ones.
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
    // As with the banner, the panel is shown because its block exists; there is no separate field
    // for it in the JSON.
    layout.shown = true;
    panelFields.read("x", layout.x);
    panelFields.read("y", layout.y);
    panelFields.read("width", layout.width);
    panelFields.read("height", layout.height);
    panelFields.read("rowHeight", layout.rowHeight);
    panelFields.read("titleSize", layout.titleSize);
    panelFields.read("rowSize", layout.rowSize);
    panelFields.read("showSeconds", layout.showSeconds);
    panelFields.read("mirror", layout.mirror);
  }

  if (const json* banner = fields.object("tournamentBanner"))
    readTournamentBanner(FieldReader(*banner, source), data.tournamentBanner);
  // The badges stand at the top level of the document, beside "tournamentBanner" and not inside
  // it, though they end up in the banner's record. They are read even when the banner block is
  // absent.
  if (const json* badges = fields.array("badges")) readBadges(*badges, source, data.tournamentBanner.badges);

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
  // The resource is asked for without its extension, which is added only to the name used in logs:
  // "Menu" loads "scenes/Menu" and is reported as "scenes/Menu.json".
  auto text = platform::Resources::shared().loadText(path);
  if (!text) {
    platform::log::error("Scene values for " + std::string(sceneName) + " missing: " + text.error());
    return {};
  }
  return parseMenuSceneData(*text, path + ".json");
}

}  // namespace dojo::app
