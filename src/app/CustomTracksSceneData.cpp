/*
 * Turns the scene's JSON text into the menu's data, the screen's config and a layout. The loader
 * fetches the text, the parser checks that it is JSON, and read fills the result field by field
 * from the "customTracks" node. Inside, failures travel as exceptions; the parser catches them and
 * returns an Error that starts with the source's name. Half-filled data does not get out, because
 * read returns only after its last field has passed.
 */
#include "app/CustomTracksSceneData.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "app/SceneNode.h"
#include "platform/storage/Resources.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

// Pairs each JSON key with the member it fills, so a further text needs one more row in the table.
// The pointers lead into the local t, which is returned after the loop has written through them.
content::CustomTracksTexts readTexts(const Node& n) {
  content::CustomTracksTexts t;
  const std::pair<const char*, std::string*> fields[] = {
      {"defaultTitle", &t.defaultTitle},
      {"defaultShownTitle", &t.defaultShownTitle},
      {"bpmSuffix", &t.bpmSuffix},
      {"halveLabel", &t.halveLabel},
      {"doubleLabel", &t.doubleLabel},
      {"analysing", &t.analysing},
      {"decoding", &t.decoding},
      {"notPlayable", &t.notPlayable},
      {"noBeat", &t.noBeat},
      {"notSaved", &t.notSaved},
      {"missing", &t.missing},
      {"removed", &t.removed},
      {"notRemoved", &t.notRemoved},
      {"notStarted", &t.notStarted},
      {"importing", &t.importing},
      {"imported", &t.imported},
      {"importCancelled", &t.importCancelled},
      {"importEmpty", &t.importEmpty},
  };
  // The default track's name is the system's own, not a text of the player's language.
  for (const auto& [key, value] : fields)
    *value = std::string_view(key) == "defaultTitle" ? n[key].text() : n[key].localized();
  return t;
}

// Keeps the order of the JSON array; an empty array gives no buttons.
std::vector<frontend::MenuButtonEntry> readButtons(const Node& n) {
  std::vector<frontend::MenuButtonEntry> buttons;
  for (std::size_t i = 0; i < n.size(); ++i)
    buttons.push_back({n.at(i)["label"].localized(), n.at(i)["action"].text()});
  return buttons;
}

// Expects the "customTracks" node as root and the menu part already parsed. A value out of range
// throws BadField, so this must be called where that is caught.
CustomTracksSceneData read(const Node& root, MenuSceneData menu) {
  CustomTracksSceneData d;
  d.menu = std::move(menu);
  content::CustomTracksConfig& c = d.config;
  CustomTracksLayout& l = d.layout;
  c.enemySetPath = root["enemySet"].text();
  c.hardEnemySetPath = root["hardEnemySet"].text();
  c.chunkSetPath = root["chunkSet"].text();
  // Cleared first, so that only the extensions in the scene data count, whatever the config starts
  // with.
  c.extensions.clear();
  const Node extensions = root["extensions"];
  for (std::size_t i = 0; i < extensions.size(); ++i) c.extensions.push_back(extensions.at(i).text());
  c.highlight = root["highlight"].color();
  c.waveform.bars = root["waveform"]["bars"].integer();
  if (c.waveform.bars < 1) throw BadField("customTracks.waveform.bars must be 1 or more");
  c.waveform.colour = root["waveform"]["colour"].color();
  const Node track = root["defaultTrack"];
  c.defaultTrackBpm = track["bpm"].number();
  c.defaultTrackBars = track["bars"].integer();
  // A negative seed wraps round instead of failing: -1 becomes 4294967295.
  c.defaultTrackSeed = static_cast<std::uint32_t>(track["seed"].integer());
  // Written as a negated comparison so that a tempo that is not a number fails too, along with
  // zero and negative ones.
  if (!(c.defaultTrackBpm > 0) || c.defaultTrackBars < 1)
    throw BadField("customTracks.defaultTrack needs a tempo above 0 and a bar or more");
  c.texts = readTexts(root["texts"]);

  const Node rects = root["rects"];
  l.trackTitle = rects["trackTitle"].rect();
  // Used twice: the view places both preview layers here, and the waveform's picture size is
  // derived from it below.
  l.preview = rects["preview"].rect();
  l.bpm = rects["bpm"].rect();
  l.progress = rects["progress"].rect();
  l.notice = rects["notice"].rect();
  // The waveform is drawn at the preview's size, one picture pixel per screen pixel.
  c.waveform.width = static_cast<int>(l.preview.w + 0.999f);
  // Adding 0.999 before the cast rounds a part pixel up: 80.5 gives 81, while 80 stays 80. A size
  // of 0 stays 0 and is refused by the next check.
  c.waveform.height = static_cast<int>(l.preview.h + 0.999f);
  if (c.waveform.width < 1 || c.waveform.height < 1) throw BadField("customTracks.rects.preview is empty");
  const Node sizes = root["textSizes"];
  l.trackTitleSize = sizes["trackTitle"].number();
  l.bpmSize = sizes["bpm"].number();
  l.progressSize = sizes["progress"].number();
  l.noticeSize = sizes["notice"].number();

  const Node controls = root["controls"];
  // The order matters: the view selects the first control of this list when the screen opens.
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const Node control = controls.at(i);
    l.controls.push_back({control["label"].localized(), control["action"].text(), control["rect"].rect()});
  }
  const Node list = root["list"];
  l.list.rect = list["rect"].rect();
  l.list.title = list["title"].localized();
  l.list.empty = list["empty"].localized();
  l.list.missingMark = list["missingMark"].localized();
  l.list.rowHeight = list["rowHeight"].number();
  l.list.labelSize = list["labelSize"].number();
  l.list.buttons = readButtons(list["buttons"]);

  const Node load = root["loadPanel"];
  l.loadPanel.field = load["field"].rect();
  l.loadPanel.button = load["button"].rect();
  l.loadPanel.result = load["result"].rect();
  l.loadPanel.label = load["label"].localized();
  l.loadPanel.placeholder = load["placeholder"].localized();
  l.loadPanel.summary = load["summary"].localized();
  l.loadPanel.error = load["error"].localized();

  const Node import = root["import"];
  l.import.text = import["text"].rect();
  l.import.bar = import["bar"].rect();
  l.import.cancel = import["cancel"].rect();
  l.import.cancelLabel = import["cancelLabel"].localized();

  const Node difficulty = root["difficulty"];
  l.difficulty.rect = difficulty["rect"].rect();
  l.difficulty.font = difficulty["font"].number();
  const Node names = difficulty["names"];
  const Node descriptions = difficulty["descriptions"];
  // The layout holds fixed arrays of four, so any other count is refused before the loop below
  // fills them by index.
  if (names.size() != 4 || descriptions.size() != 4)
    throw BadField("customTracks.difficulty needs four names and four descriptions");
  for (std::size_t i = 0; i < 4; ++i) {
    l.difficulty.names[i] = names.at(i).localized();
    l.difficulty.descriptions[i] = descriptions.at(i).localized();
  }

  const Node metronome = root["metronome"];
  l.metronomeFrequency = metronome["frequency"].number();
  l.metronomeSeconds = metronome["seconds"].number();
  l.metronomeVolume = metronome["volume"].number();
  return d;
}

}  // namespace

platform::Result<CustomTracksSceneData> parseCustomTracksSceneData(std::string_view text,
                                                                   const std::string& source) {
  // The last argument turns exceptions off for the parse itself: malformed text gives a discarded
  // value, which the next line tests. Reading fields later can still throw, hence the try block.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) return platform::Error{source + " is not valid JSON"};
  try {
    // The same text goes to parseMenuSceneData for the menu's part. As the call stands inside the
    // try block, a BadField or JSON exception from it would be reported in the same way.
    return read(Node(root, "")["customTracks"], parseMenuSceneData(text, source));
  } catch (const BadField& bad) {
    return platform::Error{source + ": " + bad.what()};
  } catch (const nlohmann::json::exception& bad) {
    return platform::Error{source + ": " + bad.what()};
  }
}

platform::Result<CustomTracksSceneData> loadCustomTracksSceneData() {
  // The resource is asked for without an extension; ".json" is added only to the name that appears
  // in parse errors.
  const std::string path = "scenes/" + std::string(session::SceneNames::customTracksMenu);
  auto text = platform::Resources::shared().loadText(path);
  if (!text) return text.failed();
  auto data = parseCustomTracksSceneData(*text, path + ".json");
  // Two messages travel together: the error text keeps the exact field for the log, and the reason
  // carries a text key with the path, which the menu builder turns into words for the player.
  if (!data)
    return platform::Error{data.error(), platform::Reason{"reason_game_data_damaged", {{"path", path}}}};
  return data;
}

}  // namespace dojo::app
