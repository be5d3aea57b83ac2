/*
 * Turns the tutorial's JSON text into a filled TutorialSceneData. loadTutorialSceneData fetches
 * the text, parseTutorialSceneData builds the JSON tree, and read walks it from top to bottom with
 * the small readers for chunks, hints and texts. Those helpers report a bad piece by throwing, and
 * parseTutorialSceneData turns the throw into a failed Result, so a half-filled struct never
 * reaches a caller. Display texts are looked up during this walk, so they keep the language of
 * that moment until the data is read again.
 */
#include "app/TutorialSceneData.h"

#include <sstream>

#include "app/SceneNode.h"
#include "frontend/LocalizationManager.h"
#include "platform/storage/Resources.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

// A chunk as a list of beats, each beat a text of entries "L:Kind" or "R:Kind" (none: a beat
// without enemies), every entry keeping `gap` to its neighbours.
session::Chunk readChunk(const Node& beats, float gap) {
  // One BeatSpawn is stored per beat even when its text is empty, since the position in the list
  // is the beat. For example "L:Kind R:Kind" gives two entries with the path "Enemies/Kind", the
  // first with isLeft true and the second false.
  session::Chunk chunk;
  for (std::size_t i = 0; i < beats.size(); ++i) {
    const Node beat = beats.at(i);
    std::istringstream words(beat.text());
    session::BeatSpawn spawn;
    for (std::string word; words >> word;) {
      const bool left = word.starts_with("L:");
      // The prefix alone is two characters, so a length under 3 means that no kind follows it.
      // Whether the kind exists is not checked here.
      if ((!left && !word.starts_with("R:")) || word.size() < 3)
        throw BadField(beat.raw().dump() + ": \"" + word + "\" is not \"L:Kind\" or \"R:Kind\"");
      spawn.entries.push_back(
          {.path = "Enemies/" + word.substr(2), .isLeft = left, .boxForward = gap, .boxBack = gap});
    }
    chunk.beatSpawns.push_back(std::move(spawn));
  }
  if (chunk.beatSpawns.empty()) throw BadField("a chunk needs at least one beat");
  return chunk;
}

// A text the player reads: the data holds its key in the Tutorial sheet. An empty line stays an
// empty line (a gap in a panel, such as room for lesson 4's fighter).
std::string tutorialText(const Node& field) {
  const std::string key = field.text();
  return key.empty() ? key : frontend::LocalizationManager::getText(key, "Tutorial");
}

TutorialHintData readHint(const Node& hint) {
  // The order of the lines is kept, and placeholders such as "{right}" are not filled in here.
  TutorialHintData d;
  d.rect = hint["rect"].rect();
  const Node lines = hint["lines"];
  for (std::size_t i = 0; i < lines.size(); ++i) d.lines.push_back(tutorialText(lines.at(i)));
  return d;
}

TutorialSceneData read(const Node& root) {
  TutorialSceneData d;
  d.song = root["song"].integer();
  d.holdPause = root["holdPause"].boolean();

  const Node chunks = root["chunks"];
  // One gap serves all four chunks, in front of and behind every entry.
  const float gap = chunks["gap"].number();
  d.lesson2Chunk = readChunk(chunks["lesson2"], gap);
  d.lesson4Chunk = readChunk(chunks["lesson4"], gap);
  d.lesson42Chunk = readChunk(chunks["lesson42"], gap);
  d.lesson5Chunk = readChunk(chunks["lesson5"], gap);

  const Node hints = root["hints"];
  d.intro = readHint(hints["intro"]);
  d.combo = readHint(hints["combo"]);
  d.lesson2Strike = readHint(hints["lesson2Strike"]);
  d.lesson2InReach = readHint(hints["lesson2InReach"]);
  d.lesson3 = readHint(hints["lesson3"]);
  d.lesson4 = readHint(hints["lesson4"]);
  d.lesson42 = readHint(hints["lesson42"]);
  d.lesson5 = readHint(hints["lesson5"]);
  d.completion = readHint(hints["completion"]);
  d.retry = readHint(hints["retry"]);
  d.progress = root["progress"].rect();
  d.demonstration = root["demonstration"].rect();
  const Node retry = root["retryButton"];
  d.retryButton = retry["rect"].rect();
  d.retryButtonLabel = tutorialText(retry["label"]);
  d.pauseRetryLabel = tutorialText(root["pauseRetryLabel"]);

  const Node style = root["style"];
  d.panelColor = style["panel"].color();
  d.textColor = style["text"].color();
  d.accentColor = style["accent"].color();
  d.textSize = style["size"].number();
  d.lineHeight = style["lineHeight"].number();

  const Node pad = root["padButtons"];
  // Checked before the loop, which runs over the fixed array and not over the JSON list. A list
  // that is too long is refused as well, because names are matched to buttons by position alone.
  if (pad.size() != d.padButtons.size())
    throw BadField("padButtons needs one name per pad button (" + std::to_string(d.padButtons.size()) + ")");
  for (std::size_t i = 0; i < d.padButtons.size(); ++i) d.padButtons[i] = tutorialText(pad.at(i));
  return d;
}

}  // namespace

platform::Result<TutorialSceneData> parseTutorialSceneData(std::string_view text) {
  using Result = platform::Result<TutorialSceneData>;
  // With the last argument false the library returns a discarded value for broken text instead of
  // throwing, so syntax errors are handled apart from the field errors below.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) return Result::failure("the tutorial's scene data is not valid JSON");
  try {
    return read(Node(root, ""));
  } catch (const BadField& bad) {
    return Result::failure(std::string("the tutorial's scene data: ") + bad.what());
  } catch (const nlohmann::json::exception& bad) {
    return Result::failure(std::string("the tutorial's scene data: ") + bad.what());
  }
}

platform::Result<TutorialSceneData> loadTutorialSceneData(const platform::Resources& resources) {
  const std::string path = "scenes/" + std::string(session::SceneNames::tutorial);
  auto text = resources.loadText(path);
  // A file that cannot be loaded passes on the reason given by the resources, while one that loads
  // but does not parse is reported as damaged game data, with its path.
  if (!text) return platform::Error{"the tutorial's scene data: " + text.error(), text.reason()};
  auto data = parseTutorialSceneData(*text);
  if (!data)
    return platform::Error{data.error(), platform::Reason{"reason_game_data_damaged", {{"path", path}}}};
  return data;
}

}  // namespace dojo::app
