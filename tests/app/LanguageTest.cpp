// The game's screens in each shipped language, chosen on the command line and kept.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <memory>
#include <string>
#include <vector>

#include "app/BattleSceneData.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/MenuMusic.h"
#include "frontend/LocalizationManager.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuScreen.h"
#include "frontend/MusicPanel.h"
#include "frontend/TextTable.h"
#include "platform/input/InputSource.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Text.h"
#include "session/MenuAudio.h"
#include "support/FirstSteps.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using frontend::LocalizationManager;
using platform::test::TempFolder;
namespace fs = std::filesystem;

// Takes args by value because argv needs writable characters that stay in place during the call.
// The program name goes in first, since an insert after the loop would move the strings that argv
// points to.
int run(std::vector<std::string> args) {
  args.insert(args.begin(), "downbeat");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return runCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Walks the tree depth first, a parent before its children, and keeps only elements that are Text.
// It does not ask whether an element is visible, so hidden labels are collected as well.
void collectTexts(const platform::UiElement& element, std::vector<std::string>& texts) {
  if (const auto* text = dynamic_cast<const platform::Text*>(&element)) texts.push_back(text->text);
  for (const auto& child : element.children()) collectTexts(*child, texts);
}

// Each case starts the game twice on one data folder. The first start names the language on the
// command line; the second names none, so it can show the right label only if the first one stored
// the choice.
TEST(Languages, MenusReadInTheLanguageGivenOnTheCommandLineAndItIsKept) {
  struct Case {
    std::string language;
    std::string scene;
    std::string action;
    std::string label;
    std::string stored;
  };
  // "de" and "DE" must both be stored as "DE", so the case of the given code does not matter and
  // the stored form is upper case.
  const std::vector<Case> cases{
      {"de", "MainMenu", "QuickBattle", "Schnellkampf", "DE"},
      {"en", "MainMenu", "QuickBattle", "Quick Battle", "EN"},
      {"DE", "LevelSelect", "Back", "Zurück", "DE"},
      {"de", "Sandbox", "Browse", "Durchsuchen", "DE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + " " + c.scene);
    TempFolder folder;
    const std::string data = (folder / "run").string();
    ASSERT_EQ(run({"--headless", "--frames", "1", "--data-dir", data, "--language", c.language}), 0);

    LaunchOptions options;  // no language given: the stored one, whatever the system says
    options.dataDir = data;
    options.headless = true;
    options.startScene = c.scene;
    std::unique_ptr<Game> game = Game::start(options);
    ASSERT_TRUE(game);
    // One frame runs before the interface is looked up and its labels are read.
    game->host().engine().runHeadless(1.0 / 60, 1);
    EXPECT_EQ(game->services().preferences.getString("Language"), c.stored);
    platform::Object* ui = game->host().engine().scenes().find("Interface");
    ASSERT_NE(ui, nullptr);
    auto* menu = ui->getComponent<frontend::MenuScreen>();
    // The button is found by its action name, which is the same in each language; only the label
    // changes, as with QuickBattle reading "Schnellkampf" or "Quick Battle".
    frontend::MenuButton* button = menu->button(c.action);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label().text, c.label);
    std::vector<std::string> texts;
    collectTexts(menu->canvas().root(), texts);
    for (const std::string& text : texts) EXPECT_EQ(text.find("#!#"), std::string::npos) << text;
  }
  // A code that is not accepted and one shaped like a path both end the run with 2 instead of
  // falling back to another language.
  EXPECT_EQ(run({"--headless", "--frames", "1", "--language", "pt"}), 2);
  EXPECT_EQ(run({"--headless", "--frames", "1", "--language", "../EN"}), 2);
}

// Each screen in German draws no missing-text marker and no English text of the tables (one whose
// German differs).
TEST(Languages, EveryScreenReadsInGermanWithoutMarkersOrEnglish) {
  // Holds the English texts that would be wrong on a German screen. "Play" goes in because its
  // German is "Spielen"; a text that reads the same in both languages stays out, or a correct
  // screen would fail.
  std::set<std::string> english;
  const fs::path tables = fs::path(DOJO_SOURCE_DATA_DIR) / "Languages";
  for (const char* sheet : {"Interface", "Levels", "Tutorial"}) {
    auto read = [&](const std::string& code) {
      std::ifstream file(tables / (code + "_" + sheet + ".xml"));
      return frontend::parseTextTable(std::string((std::istreambuf_iterator<char>(file)), {}), sheet);
    };
    const frontend::TextTable german = read("DE");
    for (const auto& [key, text] : read("EN")) {
      // A key that has no German entry is skipped here, as there is no translation to compare it
      // with.
      const auto it = german.find(key);
      if (it != german.end() && it->second != text) english.insert(text);
    }
  }
  // Guards the test itself: with an empty set, the search for English below would pass whatever
  // was drawn.
  ASSERT_TRUE(english.count("Play"));
  for (const char* scene :
       {"MainMenu", "LevelSelect", "Sandbox", "Arena", "Calibration", "CustomTracksMenu", "QuickBattle"}) {
    SCOPED_TRACE(scene);
    // A fresh data folder for each scene keeps settings stored by one run from reaching the next.
    TempFolder folder;
    const std::string report = (folder / "report.json").string();
    ASSERT_EQ(run({"--headless", "--frames", "20", "--data-dir", (folder / "run").string(), "--language",
                   "de", "--scene", scene, "--report", report}),
              0);
    std::ifstream in(report);
    const nlohmann::json drawn = nlohmann::json::parse(in);
    // Without a drawn text the loop below would check nothing and still pass.
    ASSERT_FALSE(drawn["texts"].empty());
    for (const std::string text : drawn["texts"]) {
      EXPECT_EQ(text.find("#!#"), std::string::npos) << text;
      // Looks up the whole drawn text, so an English word inside a longer text is not matched.
      EXPECT_FALSE(english.count(text)) << "English: " << text;
    }
  }
}

// A switch while the main menu is open reaches its labels and the music panel's song titles.
TEST(Languages, TheOpenMainMenuFollowsASwitch) {
  TempFolder folder;
  LaunchOptions options;
  options.dataDir = (folder / "run").string();
  // With the first steps marked as finished, the start leads to the main menu, whose Play button
  // is read below.
  test::seedFinishedFirstSteps(options.dataDir);
  options.headless = true;
  options.language = "EN";
  std::unique_ptr<Game> game = Game::start(options);
  ASSERT_TRUE(game);
  platform::Engine& engine = game->host().engine();
  engine.runHeadless(1.0 / 60, 2);
  // The menu, and the song panel below, are fetched once before the first switch and used for both
  // languages, so the test sees the open objects change and not newly built ones.
  auto* menu = engine.scenes().find("Interface")->getComponent<frontend::MenuScreen>();
  ASSERT_NE(game->services().menuMusic, nullptr);
  ASSERT_NE(session::MenuAudio::instance(), nullptr);
  const frontend::MusicPanel& songs =
      game->services().menuMusic->panel(session::MenuAudio::instance()->music());
  struct Case {
    std::string language;
    std::string play;
    std::string firstSong;
  };
  // The game starts in English, so German comes first to make a real change; going back to English
  // then shows that a switch works in both directions.
  for (const Case& c : {Case{"DE", "Spielen", "Downbeat Dojo - Papierlaternen"},
                        Case{"EN", "Play", "Downbeat Dojo - Paper Lanterns"}}) {
    ASSERT_TRUE(LocalizationManager::setLanguage(c.language));
    // The labels are read after one more frame, not straight after the switch.
    engine.runHeadless(1.0 / 60, 1);
    EXPECT_EQ(menu->button("Play")->label().text, c.play);
    for (const frontend::SongRow& row : songs.rows()) {
      // The song is picked by its index and not by its place in the list, so the order of the rows
      // does not matter.
      if (row.songIndex == 0) {
        EXPECT_EQ(row.name, c.firstSong);
      }
    }
  }
}

// The fight's texts come from the tables too: none is left a key or a marker.
TEST(Languages, TheBattlesTextsAreLookedUpInEachLanguage) {
  const platform::Resources& tables = platform::Resources::shared();
  for (const frontend::LanguageInfo& language : LocalizationManager::availableLanguages()) {
    SCOPED_TRACE(language.code);
    LocalizationManager::setup({});
    ASSERT_TRUE(LocalizationManager::setLanguage(language.code));
    // Loading comes after the language is set, because the checks read the texts as they stand in
    // the loaded data. A new language needs a new load.
    const auto data = loadBattleSceneData(tables);
    ASSERT_TRUE(data) << data.error();
    const HudTexts& t = data->hud.texts;
    // These are the single texts; the end reasons and the pause buttons are lists and are appended
    // below. A text added to the fight is covered only once it is added here.
    std::vector<std::string> texts{t.scoreLabel,
                                   t.beatsLabel,
                                   t.difficultyLabel,
                                   t.intensity,
                                   t.countInGo,
                                   t.victoryCaption,
                                   t.defeatCaption,
                                   t.namePrompt,
                                   t.leaderboardHeading,
                                   t.leaderboardEmpty,
                                   t.unnamed,
                                   data->hud.pauseText,
                                   data->hud.warmUpText,
                                   data->hud.missText,
                                   data->view.timing.texts.early,
                                   data->view.timing.earlySide};
    texts.insert(texts.end(), t.endReasons.begin(), t.endReasons.end());
    for (const HudButtonData& button : data->hud.pauseButtons) texts.push_back(button.label);
    for (const std::string& text : texts) {
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(text.find("#!#"), std::string::npos) << text;
      // Takes an underscore as the sign of a raw key, so no translated text in this list may
      // contain one.
      EXPECT_EQ(text.find('_'), std::string::npos) << "a key shown as text: " << text;
    }
    // Each language other than DE is expected to read "Paused", so adding a third language means
    // changing this line.
    EXPECT_EQ(data->hud.pauseText, language.code == "DE" ? "Pause" : "Paused");
  }
  // The manager's static state outlives the test, so it is set up again after the last switch.
  LocalizationManager::setup({});
}

}  // namespace
}  // namespace dojo::app
