/*
 * Turns the tournament scene's JSON text into menu, screen and layout values, or into an error
 * that names the source. The load function fetches the text, the parse function checks that it is
 * JSON, and read walks the "tournamentMenu" part. Reading reports a bad field by throwing, and the
 * parse function turns that into the returned error, so a half-filled result does not reach the
 * caller.
 */
#include "app/TournamentMenuSceneData.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "app/SceneNode.h"
#include "frontend/ReasonText.h"
#include "platform/storage/Resources.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

// Each row pairs a JSON key with the member it fills, so a further text needs a row here. The
// words are looked up at load time; a change of language shows after the scene data is read again.
content::TournamentTexts readTexts(const Node& n) {
  content::TournamentTexts t;
  const std::pair<const char*, std::string*> fields[] = {
      {"lowRank", &t.lowRank},       {"highRank", &t.highRank},     {"wrongSong", &t.wrongSong},
      {"unreadable", &t.unreadable}, {"eventOver", &t.eventOver},   {"entryOver", &t.entryOver},
      {"bpmSuffix", &t.bpmSuffix},   {"badgeExp", &t.badgeExp},     {"rankFrom", &t.rankFrom},
      {"rankWindow", &t.rankWindow}, {"notStarted", &t.notStarted}, {"linkRefused", &t.linkRefused},
  };
  for (const auto& [key, value] : fields) *value = n[key].localized();
  return t;
}

TournamentMenuSceneData read(const Node& root, MenuSceneData menu) {
  TournamentMenuSceneData d;
  d.menu = std::move(menu);
  content::TournamentScreenConfig& c = d.config;
  TournamentMenuLayout& l = d.layout;
  c.texts = readTexts(root["texts"]);
  // Comes after the assignment above, which replaces the whole texts object and would drop this
  // function.
  c.texts.explain = [](const platform::Error& failure) { return frontend::reasonText(failure.reason); };
  const Node pictures = root["pictures"];
  for (std::size_t i = 0; i < pictures.size(); ++i) c.pictures.push_back(pictures.at(i).text());
  const Node badges = root["badges"];
  for (std::size_t i = 0; i < badges.size(); ++i) {
    const Node badge = badges.at(i);
    // The values go in by position, so their order must match the badge type's members: id, image,
    // experience.
    c.badges.push_back({badge["id"].text(), badge["image"].text(), badge["exp"].integer()});
  }
  const Node extensions = root["extensions"];
  for (std::size_t i = 0; i < extensions.size(); ++i) d.extensions.push_back(extensions.at(i).text());
  c.waveform.bars = root["waveform"]["bars"].integer();
  if (c.waveform.bars < 1) throw BadField("tournamentMenu.waveform.bars must be 1 or more");
  c.waveform.colour = root["waveform"]["colour"].color();

  const Node list = root["list"];
  l.list = list["rect"].rect();
  l.rowHeight = list["rowHeight"].number();
  l.nameSize = list["nameSize"].number();
  l.detailSize = list["detailSize"].number();
  // The list steps down by this height for each row, so it must be positive. Written as a negated
  // comparison, the test would refuse NaN too.
  if (!(l.rowHeight > 0)) throw BadField("tournamentMenu.list.rowHeight must be above 0");

  const Node rects = root["rects"];
  l.songTitle = rects["songTitle"].rect();
  l.bpm = rects["bpm"].rect();
  l.countdown = rects["countdown"].rect();
  l.loading = rects["loading"].rect();
  l.waveform = rects["waveform"].rect();
  l.badges = rects["badges"].rect();
  l.notice = rects["notice"].rect();
  l.popup = rects["popup"].rect();
  // The waveform is drawn at its place's size, one picture pixel per screen pixel.
  c.waveform.width = static_cast<int>(l.waveform.w + 0.999f);
  c.waveform.height = static_cast<int>(l.waveform.h + 0.999f);
  if (c.waveform.width < 1 || c.waveform.height < 1) throw BadField("tournamentMenu.rects.waveform is empty");
  const Node sizes = root["textSizes"];
  l.titleSize = sizes["songTitle"].number();
  l.bpmSize = sizes["bpm"].number();
  l.countdownSize = sizes["countdown"].number();
  l.noticeSize = sizes["notice"].number();
  l.popupSize = sizes["popup"].number();

  const Node controls = root["controls"];
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const Node control = controls.at(i);
    // The label is translated, but the action stays as written, because it is the name by which
    // the view finds the control and the menu finds its handler.
    l.controls.push_back({control["label"].localized(), control["action"].text(), control["rect"].rect()});
  }
  l.loadingText = root["loading"].localized();
  l.noEvents = root["noEvents"].localized();
  l.popupClose = root["popupClose"].localized();
  // Kept as a key, since the view formats it with the feed's date when it shows it.
  l.offlineText = root["offline"].text();
  return d;
}

}  // namespace

platform::Result<TournamentMenuSceneData> parseTournamentMenuSceneData(std::string_view text,
                                                                       const std::string& source) {
  // The false argument makes the parser return a discarded value for bad JSON instead of throwing.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) return platform::Error{source + " is not valid JSON"};
  try {
    // The common menu part is parsed from the same text by its own function, inside the same try
    // block.
    return read(Node(root, "")["tournamentMenu"], parseMenuSceneData(text, source));
  } catch (const BadField& bad) {
    return platform::Error{source + ": " + bad.what()};
  } catch (const nlohmann::json::exception& bad) {
    return platform::Error{source + ": " + bad.what()};
  }
}

platform::Result<TournamentMenuSceneData> loadTournamentMenuSceneData() {
  // Resources are asked for by a path without the extension; ".json" is added below just for the
  // error messages.
  const std::string path = "scenes/" + std::string(session::SceneNames::tournamentMenu);
  auto text = platform::Resources::shared().loadText(path);
  if (!text) return platform::Error{text.error()};
  return parseTournamentMenuSceneData(*text, path + ".json");
}

}  // namespace dojo::app
