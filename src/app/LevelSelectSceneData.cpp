/*
 * Reads the level select's designer values from JSON into a LevelSelectSceneData.
 * loadLevelSelectSceneData fetches the text and hands it to parseLevelSelectSceneData, which
 * starts from the struct's defaults and lets a Reader overwrite them field by field. The texts are
 * stored as keys and go through LocalizationManager on the way, so the language has to be chosen
 * before loading. No failure is passed to the caller: it is logged, and what could not be read
 * keeps its default.
 */
#include "app/LevelSelectSceneData.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "frontend/LocalizationManager.h"
#include "platform/helpers/Log.h"
#include "platform/storage/Resources.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

using nlohmann::json;

// Each read method writes to `value` only when the field fits and otherwise logs a warning, so the
// caller passes in a variable that already holds the default.
class Reader {
 public:
  Reader(const json& object, const std::string& source) : object_(object), source_(source) {}

  void read(const char* key, std::string& value) const {
    if (const json* f = field(key, json::value_t::string)) value = f->get<std::string>();
  }
  // A text the player reads: the data holds its key (see the Interface sheets of data/Languages).
  void readText(const char* key, std::string& value) const {
    // The key goes into a local first, so a field that is missing or no text leaves `value` alone
    // and no empty key is looked up.
    std::string stored;
    read(key, stored);
    if (!stored.empty()) value = frontend::LocalizationManager::getText(stored);
  }
  template <std::size_t N>
  void readTexts(const char* key, std::array<std::string, N>& values) const {
    std::array<std::string, N> stored{};
    read(key, stored);
    for (std::size_t i = 0; i < N; ++i)
      if (!stored[i].empty()) values[i] = frontend::LocalizationManager::getText(stored[i]);
  }
  // Numbers do not go through field(), which compares one exact JSON type: the library keeps
  // signed, unsigned and floating numbers as different types, and is_number accepts them all, so
  // both 20 and 20.5 are read.
  void read(const char* key, float& value) const {
    const auto it = object_.find(key);
    if (it == object_.end()) return missing(key);
    if (!it->is_number()) return wrong(key, "a number");
    value = static_cast<float>(it->get<double>());
  }
  template <std::size_t N>
  void read(const char* key, std::array<std::string, N>& values) const {
    const json* f = field(key, json::value_t::array);
    if (f == nullptr) return;
    if (f->size() != N) return wrong(key, "a list of the right length");
    for (std::size_t i = 0; i < N; ++i) {
      if (!(*f)[i].is_string()) return wrong(key, "a list of texts");
      values[i] = (*f)[i].get<std::string>();
    }
  }
  void read(const char* key, platform::Rect& value) const {
    const json* f = field(key, json::value_t::array);
    if (f == nullptr) return;
    // The whole list is checked before anything is assigned, so a rectangle is never half
    // replaced. [40, 24, 320, 56] becomes x 40, y 24, width 320 and height 56.
    if (f->size() != 4 || !std::all_of(f->begin(), f->end(), [](const json& n) { return n.is_number(); }))
      return wrong(key, "[x, y, width, height]");
    value = {(*f)[0].get<float>(), (*f)[1].get<float>(), (*f)[2].get<float>(), (*f)[3].get<float>()};
  }
  void read(const char* key, platform::Color& value) const {
    std::string text;
    read(key, text);
    // A missing or mistyped field has been logged by the read above; returning here avoids a
    // second warning.
    if (text.empty()) return;
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      return wrong(key, "a colour \"#rrggbb\"");
    // Two hex digits give at most 255, so the cast to a byte loses nothing. "#3a2b66" is read at
    // 1, 3 and 5 as 58, 43 and 102; the alpha is always 255.
    auto channel = [&text](std::size_t at) {
      return static_cast<std::uint8_t>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16));
    };
    value = {channel(1), channel(3), channel(5), 255};
  }

 private:
  // Returns a pointer into the parsed document, or null once the reason has been logged. The
  // callers ask for a string or an array only, which is why the message knows just these two
  // names.
  const json* field(const char* key, json::value_t type) const {
    const auto it = object_.find(key);
    if (it == object_.end()) {
      missing(key);
      return nullptr;
    }
    if (it->type() != type) {
      wrong(key, type == json::value_t::string ? "a text" : "a list");
      return nullptr;
    }
    return &*it;
  }
  void missing(const char* key) const {
    platform::log::warning(source_ + ": \"levelSelect." + key + "\" is missing; the default is used");
  }
  void wrong(const char* key, const char* expected) const {
    platform::log::warning(source_ + ": \"levelSelect." + key + "\" is not " + expected +
                           "; the default is used");
  }

  // Both are references, so a Reader must not outlive the document and the source name it was made
  // from.
  const json& object_;
  const std::string& source_;
};

}  // namespace

LevelSelectSceneData parseLevelSelectSceneData(std::string_view text, const std::string& source) {
  LevelSelectSceneData data;
  // With exceptions turned off, malformed text gives a discarded value. That is not an object, so
  // it takes the same path as a document without "levelSelect".
  const json whole = json::parse(text, nullptr, false);
  const auto it = whole.is_object() ? whole.find("levelSelect") : whole.end();
  if (!whole.is_object() || it == whole.end() || !it->is_object()) {
    platform::log::error(source + ": no \"levelSelect\" object; the level select shows its defaults");
    return data;
  }
  const Reader r(*it, source);
  r.readText("rankText", data.rankText);
  r.readText("tempoText", data.tempoText);
  r.readText("lockText", data.lockText);
  r.readTexts("tabs", data.tabs);
  r.readTexts("difficultyNames", data.difficultyNames);
  r.readTexts("difficultyDescriptions", data.difficultyDescriptions);
  r.readText("playText", data.playText);
  r.readText("playReplayText", data.playReplayText);
  r.readText("noReplaysText", data.noReplaysText);
  r.readText("leaderboardEmpty", data.leaderboardEmpty);
  r.readText("unnamed", data.unnamed);
  r.readText("loadingText", data.loadingText);
  r.readText("problemText", data.problemText);
  r.read("selectedColor", data.selectedColor);
  r.read("unselectedColor", data.unselectedColor);
  r.read("font", data.font);
  r.read("rankHeader", data.rankHeader);
  r.read("levelRow", data.levelRow);
  r.read("levelWidth", data.levelWidth);
  r.read("tabsRect", data.tabsRect);
  r.read("page", data.page);
  return data;
}

LevelSelectSceneData loadLevelSelectSceneData() {
  const std::string resource = "scenes/" + std::string(session::SceneNames::levelSelect);
  auto text = platform::Resources::shared().loadText(resource);
  if (!text) {
    platform::log::error(resource + ": " + text.error() + "; the level select shows its defaults");
    // The defaults have sizes, places and colours but empty texts, so the scene opens with its
    // labels blank.
    return {};
  }
  return parseLevelSelectSceneData(*text, resource);
}

}  // namespace dojo::app
