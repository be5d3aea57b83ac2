#include "app/CustomTracksSceneData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "frontend/LocalizationManager.h"
#include "platform/storage/Resources.h"

namespace dojo::app {
namespace {

TEST(CustomTracksSceneData, TheShippedSceneReadsWithEveryControlAndText) {
  auto data = loadCustomTracksSceneData();
  ASSERT_TRUE(data) << data.error();
  EXPECT_EQ(data->menu.screen.title, "custom_title");  // a key: the menu shows it in the player's language
  EXPECT_EQ(data->config.texts.defaultTitle, "Default Custom Track 130bpm");
  EXPECT_EQ(data->config.waveform.width, static_cast<int>(data->layout.preview.w));
  std::vector<std::string> actions;
  for (const SceneControl& control : data->layout.controls) actions.push_back(control.action);
  for (const char* needed :
       {"Browse", "List", "Listen", "ToggleTempo", "Half", "Normal", "Double", "Play", "Back"})
    EXPECT_NE(std::find(actions.begin(), actions.end(), needed), actions.end()) << needed;
  // Both cases of every extension: the browser compares them exactly.
  for (const char* extension : {".mp3", ".MP3", ".wav", ".WAV", ".flac", ".FLAC", ".ogg", ".OGG"}) {
    const auto& listed = data->config.extensions;
    EXPECT_NE(std::find(listed.begin(), listed.end(), extension), listed.end()) << extension;
  }
}

// Every word of the screen is looked up in the player's language with its fields kept; none is
// left a key or a marker.
TEST(CustomTracksSceneData, TheWordsAreReadInEachLanguage) {
  using frontend::LocalizationManager;
  for (const frontend::LanguageInfo& language : LocalizationManager::availableLanguages()) {
    SCOPED_TRACE(language.code);
    LocalizationManager::setup({});
    ASSERT_TRUE(LocalizationManager::setLanguage(language.code));
    auto data = loadCustomTracksSceneData();
    ASSERT_TRUE(data) << data.error();
    const content::CustomTracksTexts& t = data->config.texts;
    const CustomTracksLayout& l = data->layout;
    struct Case {
      std::string text;
      std::vector<std::string> fields;
    };
    std::vector<Case> cases = {
        {t.defaultShownTitle, {}},
        {t.bpmSuffix, {}},
        {t.halveLabel, {}},
        {t.doubleLabel, {}},
        {t.analysing, {"{percent}"}},
        {t.decoding, {"{name}"}},
        {t.notPlayable, {"{name}", "{reason}"}},
        {t.noBeat, {"{name}"}},
        {t.notSaved, {"{name}", "{reason}"}},
        {t.missing, {"{name}"}},
        {t.removed, {"{name}"}},
        {t.notRemoved, {"{name}", "{reason}"}},
        {t.notStarted, {"{reason}"}},
        {t.importing, {"{done}", "{total}"}},
        {t.imported, {"{stored}", "{failed}"}},
        {t.importCancelled, {"{stored}"}},
        {t.importEmpty, {}},
        {l.import.cancelLabel, {}},
        {l.list.title, {}},
        {l.list.empty, {}},
        {l.list.missingMark, {}},
        {l.loadPanel.label, {}},
        {l.loadPanel.placeholder, {}},
        {l.loadPanel.summary, {"{length}", "{rate}", "{channels}"}},
        {l.loadPanel.error, {"{reason}"}},
    };
    for (const SceneControl& control : l.controls) cases.push_back({control.label, {}});
    for (const frontend::MenuButtonEntry& button : l.list.buttons) cases.push_back({button.label, {}});
    for (std::size_t i = 0; i < 4; ++i) {
      cases.push_back({l.difficulty.names[i], {}});
      cases.push_back({l.difficulty.descriptions[i], {}});
    }
    for (const Case& c : cases) {
      EXPECT_FALSE(c.text.empty());
      EXPECT_EQ(c.text.find("#!#"), std::string::npos) << c.text;
      EXPECT_EQ(c.text.find("custom_"), std::string::npos) << "a key shown as text: " << c.text;
      EXPECT_EQ(c.text.find("difficulty_"), std::string::npos) << "a key shown as text: " << c.text;
      for (const std::string& field : c.fields) EXPECT_NE(c.text.find(field), std::string::npos) << c.text;
    }
    EXPECT_EQ(t.defaultTitle, "Default Custom Track 130bpm");  // the system's name in every language
    EXPECT_EQ(l.list.title, language.code == "DE" ? "Deine Tracks" : "Your tracks");
    EXPECT_EQ(t.defaultShownTitle, language.code == "DE" ? "Standard-Track 130 BPM" : t.defaultTitle)
        << "the player reads it in the language";
  }
  LocalizationManager::setup({});
}

TEST(CustomTracksSceneData, AMissingOrMistypedFieldIsRefusedByName) {
  const auto text = platform::Resources::shared().loadText("scenes/CustomTracksMenu");
  ASSERT_TRUE(text) << text.error();
  struct Case {
    std::string pointer;   // the field changed
    nlohmann::json value;  // null: removed
    std::string named;
  };
  const std::vector<Case> cases = {
      {"/customTracks/enemySet", nullptr, "customTracks.enemySet is missing"},
      {"/customTracks/waveform/bars", 0, "bars must be 1 or more"},
      {"/customTracks/rects/preview", "wide", "customTracks.rects.preview is not a list"},
      {"/customTracks/texts/noBeat", 3, "customTracks.texts.noBeat is not a text"},
      {"/customTracks/highlight", "#12", "customTracks.highlight is not a colour"},
      {"/customTracks/difficulty/names", nlohmann::json::array({"a", "b", "c"}), "four names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json root = nlohmann::json::parse(*text);
    const nlohmann::json::json_pointer at(c.pointer);
    if (c.value.is_null()) {
      root[at.parent_pointer()].erase(at.back());
    } else {
      root[at] = c.value;
    }
    auto data = parseCustomTracksSceneData(root.dump(), "test.json");
    ASSERT_FALSE(data);
    EXPECT_NE(data.error().find(c.named), std::string::npos) << data.error();
  }
}

}  // namespace
}  // namespace dojo::app
