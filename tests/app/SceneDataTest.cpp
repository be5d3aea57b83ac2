/*
 * Checks how scene data in JSON becomes the layouts of the menus and the settings screen. The
 * parse functions are fed text with wrong fields and must keep the default for each of those, log
 * what was wrong under the given file name, and go on with the rest; text that is no JSON object
 * gives defaults throughout. The load functions read the data by scene name, and the tests hold
 * the buttons, back actions and gates found there to fixed lists. The log is captured around the
 * parsing, so capture has to start before it and stop before the checks.
 */
#include "app/SceneData.h"
#include "app/SettingsSceneData.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/helpers/Log.h"
#include "session/SceneNames.h"

namespace dojo::app {
namespace {

using session::SceneNames;

TEST(SceneData, ReadsTheFieldsAndKeepsDefaultsForWhatIsWrong) {
  platform::log::startCapture();
  // One text mixes good and bad fields of several kinds, so it also shows that a bad field does
  // not spoil its neighbours.
  const MenuSceneData data = parseMenuSceneData(R"({
      "theme": {"accent": "#10203040", "text": "#ABCDEF", "button": "red", "mutedText": 7},
      "title": "Downbeat Dojo", "titleSize": "big", "buttonsY": 1e300, "backgroundBands": 12.7,
      "buttons": [{"label": "Play", "action": "Play"}, 3, {"label": "Quit"}],
      "beatPulse": {"bpm": 140}, "musicPanel": {"x": 900, "rowHeight": "tall"},
      "tournamentBanner": {"x": 60, "nameSize": "huge"},
      "badges": [{"id": "gold", "image": "Badges/gold", "exp": 500}, {"exp": 3}, 4]})",
                                                "test.json");
  platform::log::stopCapture();
  // An untouched layout supplies the expected defaults, so the test need not change when a default
  // does.
  const frontend::MenuScreenLayout defaults;

  EXPECT_EQ(data.screen.title, "Downbeat Dojo");
  // Eight hex digits are red, green, blue and alpha, so the last pair, 40, is the alpha.
  EXPECT_EQ(data.screen.theme.accent, (platform::Color{0x10, 0x20, 0x30, 0x40}));
  // Six digits leave out the alpha, which then is FF, fully opaque.
  EXPECT_EQ(data.screen.theme.text, (platform::Color{0xAB, 0xCD, 0xEF, 0xFF}));
  // "red" is a text but no hex colour, and the 7 of mutedText is no text at all; both leave the
  // default.
  EXPECT_EQ(data.screen.theme.button, defaults.theme.button);
  EXPECT_EQ(data.screen.theme.mutedText, defaults.theme.mutedText);
  EXPECT_EQ(data.screen.titleSize, defaults.titleSize);
  // 1e300 fits a double but not a float, so it is held to 1e30 before the conversion, which would
  // otherwise be out of range.
  EXPECT_EQ(data.screen.buttonsY, 1e30f);
  // Cut, not rounded: 12.7 gives 12.
  EXPECT_EQ(data.screen.backgroundBands, 12);
  // Of three entries the bare 3 is dropped. The button without an action stays, with an empty one,
  // and so moves up to index 1.
  ASSERT_EQ(data.screen.buttons.size(), 2u);
  EXPECT_EQ(data.screen.buttons[1].label, "Quit");
  EXPECT_EQ(data.screen.buttons[1].action, "");
  EXPECT_EQ(data.beatPulse.bpm, 140);
  // Having the entry is what shows the panel. Its unreadable rowHeight falls back alone and does
  // not hide it.
  EXPECT_TRUE(data.musicPanel.shown);
  EXPECT_EQ(data.musicPanel.x, 900);
  EXPECT_EQ(data.musicPanel.rowHeight, frontend::MusicPanelLayout{}.rowHeight);
  EXPECT_TRUE(platform::log::capturedContains("test.json: \"rowHeight\" is not a number"));
  EXPECT_TRUE(platform::log::capturedContains("test.json: \"button\" is not a colour"));
  EXPECT_TRUE(platform::log::capturedContains("test.json: \"titleSize\" is not a number"));
  EXPECT_TRUE(platform::log::capturedContains("test.json: a button that is not an object is left out"));
  EXPECT_TRUE(data.tournamentBanner.shown);
  EXPECT_EQ(data.tournamentBanner.x, 60);
  EXPECT_EQ(data.tournamentBanner.nameSize, TournamentBannerData{}.nameSize);
  // One of three is left: {"exp": 3} has no id and 4 is no object, and each is logged with its own
  // reason.
  ASSERT_EQ(data.tournamentBanner.badges.size(), 1u);
  EXPECT_EQ(data.tournamentBanner.badges[0].exp, 500);
  EXPECT_TRUE(platform::log::capturedContains("test.json: a badge without an id is left out"));
  EXPECT_TRUE(platform::log::capturedContains("test.json: a badge that is not an object is left out"));
}

TEST(SceneData, MalformedOrMissingFilesGiveTheDefaults) {
  platform::log::startCapture();
  // The text breaks off after the title. The title was complete by then, but nothing from a text
  // that fails to parse is kept, so it is empty below.
  const MenuSceneData broken = parseMenuSceneData(R"({"title": "Dojo",)", "broken.json");
  // Valid JSON, but a list where an object is needed, which is logged differently from a syntax
  // error.
  const MenuSceneData list = parseMenuSceneData("[1, 2]", "list.json");
  // Found by fuzzing: a number too large for a double is no syntax error, but it must not throw.
  const MenuSceneData huge = parseMenuSceneData(R"({"title": "Dojo", "titleY": 1e999})", "huge.json");
  // Goes through the lookup by scene name, so a scene without data gives an empty menu and a log
  // line, not a failure.
  const MenuSceneData missing = loadMenuSceneData("NoSuchScene");
  platform::log::stopCapture();
  EXPECT_EQ(broken.screen.title, "");
  EXPECT_FALSE(list.musicPanel.shown);  // no entry, no panel
  EXPECT_TRUE(list.screen.buttons.empty());
  EXPECT_TRUE(missing.screen.buttons.empty());
  EXPECT_TRUE(platform::log::capturedContains("broken.json cannot be read"));
  EXPECT_TRUE(platform::log::capturedContains("list.json does not hold an object"));
  // The good title is lost with the bad number, because the text is refused as a whole.
  EXPECT_EQ(huge.screen.title, "");
  EXPECT_TRUE(platform::log::capturedContains("huge.json cannot be read"));
  EXPECT_TRUE(platform::log::capturedContains("Scene values for NoSuchScene missing"));
}

TEST(SceneData, TheMenuScenesDataNamesTheirButtons) {
  struct Case {
    std::string_view scene;
    std::string title;
    std::vector<std::string> actions;
    std::string backAction;  // what Escape does
  };
  // The main menu has no back action, so Escape does nothing there. The custom tracks menu is the
  // reverse: no buttons in its data, yet a back action.
  const Case cases[] = {
      {SceneNames::mainMenu,
       "menu_title",
       {"Play", "QuickBattle", "Arena", "YourMusic", "Tournaments", "Tutorial", "Abilities", "Settings",
        "Quit"},
       ""},
      {SceneNames::levelSelect, "levels_title", {"Back"}, "Back"},
      {SceneNames::sandbox, "sandbox_title", {"Browse", "Back"}, "Back"},
      {SceneNames::calibration, "calibration_title", {"Done"}, "Done"},
      {SceneNames::customTracksMenu, "custom_title", {}, "Back"},
      {SceneNames::arena, "arena_title", {"Random", "Flashes", "Back"}, "Back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const MenuSceneData data = loadMenuSceneData(c.scene);
    EXPECT_EQ(data.screen.title, c.title);
    std::vector<std::string> actions;
    for (const auto& button : data.screen.buttons) actions.push_back(button.action);
    // Compared as whole lists, so a button added, removed or moved in the data has to be changed
    // here too.
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(data.screen.backAction, c.backAction);
  }
}

TEST(SceneData, TheSettingsDataGatesTheFightsAndReadsBadFieldsAsDefaults) {
  // The shipped data gates Play behind both calibration and tutorial, but QuickBattle and Tutorial
  // behind calibration alone; gating the tutorial behind itself would leave no way in.
  const SettingsSceneData shipped = loadSettingsSceneData();
  EXPECT_EQ(shipped.layout.calibrationGated, (std::vector<std::string>{"Play", "QuickBattle", "Tutorial"}));
  EXPECT_EQ(shipped.layout.tutorialGated, (std::vector<std::string>{"Play"}));
  EXPECT_EQ(shipped.layout.texts.press, "settings_press");
  EXPECT_EQ(shipped.layout.texts.noKey, "settings_no_key");
  EXPECT_EQ(shipped.gamepadHint, "settings_gamepad_hint");

  const SettingsSceneData defaults;
  // Text that is no JSON leaves the layout as a default-built one has it.
  const SettingsSceneData broken = parseSettingsSceneData("{not json", "broken.json");
  EXPECT_EQ(broken.layout.calibrationGated, defaults.layout.calibrationGated);
  // Four kinds of bad field at once: a list with one wrong item loses that item, while a wrong
  // type or a list of the wrong length gives way to the default as a whole.
  const SettingsSceneData odd = parseSettingsSceneData(
      R"({"tutorialGated": ["Play", 3], "textSize": "big", "texts": {"slots": ["A", "B"]}, "calibrationGated": "Play"})",
      "odd.json");
  EXPECT_EQ(odd.layout.tutorialGated, (std::vector<std::string>{"Play"})) << "the number is left out";
  EXPECT_EQ(odd.layout.textSize, defaults.layout.textSize);
  EXPECT_EQ(odd.layout.texts.slots, defaults.layout.texts.slots) << "six slot names or none";
  EXPECT_EQ(odd.layout.calibrationGated, defaults.layout.calibrationGated) << "a text is no list";
}

}  // namespace
}  // namespace dojo::app
