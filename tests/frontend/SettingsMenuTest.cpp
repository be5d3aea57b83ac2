/*
 * Checks the settings panel together with the resolution lists it offers. The Resolution tests
 * call plain functions; the others build a SettingsRig, whose optional callback fills the
 * preferences before the menu starts, because stored values are read at the start. They then work
 * the widgets as a player would and look at the preferences, the mixer, the session keys, the main
 * menu's buttons and the window changes the rig records.
 */
#include "frontend/SettingsMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/LocalizationManager.h"
#include "frontend/MenuButton.h"
#include "frontend/PlayerSettings.h"
#include "frontend/Resolution.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/SettingsRig.h"

namespace dojo::frontend {
namespace {

using platform::KeyCode;
using platform::Preferences;
using test::SettingsRig;

TEST(Resolution, TextsSplitAtTheOneXIntoTwoPositiveInts) {
  struct Case {
    const char* text;
    std::optional<Resolution> expected;
  };
  // Spaces around the numbers are optional. Zero, a sign, a fraction, a second x, a missing half
  // or a number too large for an int each make the whole text invalid.
  const Case cases[] = {
      {"1280 x 720", Resolution{1280, 720}},
      {"1920x1080", Resolution{1920, 1080}},
      {" 1600 x 900 ", Resolution{1600, 900}},
      {"abc", std::nullopt},
      {"0 x 720", std::nullopt},
      {"1 x 2 x 3", std::nullopt},
      {"99999999999 x 1", std::nullopt},
      {"-5 x 3", std::nullopt},
      {"12 x", std::nullopt},
      {"", std::nullopt},
      {"12.5 x 3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseResolution(c.text), c.expected) << c.text;
  // Fullscreen offers exactly one size more than windowed mode, 1920 x 1080, and puts it first.
  // The index shifts checked further down follow from this.
  EXPECT_EQ(resolutionTexts(true).front(), "1920 x 1080");
  EXPECT_EQ(resolutionTexts(true).size(), resolutionTexts(false).size() + 1);
  for (const std::string& text : resolutionTexts(false)) EXPECT_NE(text, "1920 x 1080");
}

// The display's sizes thin the list only where it lists some that the settings offer.
TEST(Resolution, TheOfferedListFollowsTheDisplayOnlyWhenItListsSizes) {
  using Texts = std::vector<std::string>;
  struct Case {
    const char* what;
    bool fullscreen;
    std::vector<Resolution> display;
    Texts offered;
  };
  // Fullscreen keeps only sizes that both lists share, so 800 x 600 is dropped. Windowed mode asks
  // only whether a size fits: 1360 x 768 stays on a 1366 x 768 display that does not list it,
  // while 1600 x 900 goes.
  const Case cases[] = {
      {"no sizes, fullscreen", true, {}, resolutionTexts(true)},
      {"no sizes, windowed", false, {}, resolutionTexts(false)},
      {"fullscreen: only the display's",
       true,
       {{1920, 1080}, {1280, 720}, {800, 600}},
       Texts{"1920 x 1080", "1280 x 720"}},
      {"windowed: what fits on the largest",
       false,
       {{1366, 768}, {1024, 768}},
       Texts{"1366 x 768", "1360 x 768", "1280 x 720"}},
      {"none of ours: the whole list", true, {{800, 600}}, resolutionTexts(true)},
  };
  for (const Case& c : cases) EXPECT_EQ(offeredResolutions(c.fullscreen, c.display), c.offered) << c.what;
}

TEST(SettingsMenu, TheDropdownOffersWhatTheDisplayHas) {
  SettingsRig rig;
  rig.displaySizes = {{1920, 1080}, {1600, 900}};
  // The sizes were set after the rig had started, so it is the toggle's change that refills the
  // dropdown and reads them.
  rig.settings->fullscreenToggle().setIsOn(true);
  EXPECT_EQ(rig.settings->resolutionDropdown().options(),
            (std::vector<std::string>{"1920 x 1080", "1600 x 900"}));
}

TEST(SettingsMenu, StartFillsTheResolutionListAlwaysAndChoosesOnlyAListedStoredText) {
  struct Case {
    const char* what;
    const char* resolution;  // null: none stored
    const char* fullscreen;
    std::size_t options;
    std::string chosen;
  };
  // The list has 4 entries in windowed mode and 5 in fullscreen, whether or not a choice is
  // stored. An empty chosen text means that no entry is selected.
  const Case cases[] = {
      {"nothing stored", nullptr, nullptr, 4, ""},
      {"windowed 1920 matches no entry", "1920 x 1080", "false", 4, ""},
      {"fullscreen 1920", "1920 x 1080", "true", 5, "1920 x 1080"},
      {"windowed 1366", "1366 x 768", "false", 4, "1366 x 768"},
      {"unsplittable text", "abc", "true", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsRig rig([&](Preferences& p) {
      if (c.resolution) p.setString("resolution", c.resolution);
      if (c.fullscreen) p.setString("fullscreen", c.fullscreen);
    });
    EXPECT_EQ(rig.settings->resolutionDropdown().options().size(), c.options);
    EXPECT_EQ(rig.settings->resolutionDropdown().selectedText(), c.chosen);
    // The option count doubles as the expected mode: 5 entries appear only in fullscreen.
    EXPECT_EQ(rig.settings->fullscreenToggle().isOn(), c.options == 5);
  }
}

TEST(SettingsMenu, ARefillKeepsTheChosenTextNotItsIndex) {
  SettingsRig rig([](Preferences& p) { p.setString("resolution", "1366 x 768"); });
  platform::Dropdown& list = rig.settings->resolutionDropdown();
  ASSERT_EQ(list.value(), 1);
  rig.settings->fullscreenToggle().setIsOn(true);
  EXPECT_EQ(list.selectedText(), "1366 x 768");
  // 1920 x 1080 now stands at the front, so the same text has moved from index 1 to 2.
  EXPECT_EQ(list.value(), 2);
  list.setValue(0);  // 1920 x 1080
  rig.settings->fullscreenToggle().setIsOn(false);
  // With its text gone from the list, the choice becomes none (-1) instead of passing to whatever
  // now stands at index 0.
  EXPECT_EQ(list.value(), -1) << "the windowed list has no 1920 x 1080";
}

TEST(SettingsMenu, StartResetsTheGamepadFlagAppliesVolumesAndLoadsKeys) {
  SettingsRig rig([](Preferences& p) {
    p.setString("Gamepad", "true");
    p.setFloat("SoundVolume", 0);
    p.setString("MusicVolume", "loud");
    p.setString("leftKey", "A");
    p.setString("rightKey", "NotAKey");
  });
  EXPECT_EQ(rig.preferences->getString("Gamepad"), "false");
  EXPECT_EQ(rig.mixer.getFloat("Hit1"), -80.0f) << "a volume of 0 is silence";
  // A new mixer supplies the untouched level to compare with, so the test does not depend on its
  // number.
  const auto musicBefore = platform::Mixer(1000).getFloat("Music");
  EXPECT_EQ(rig.mixer.getFloat("Music"), musicBefore) << "a text is no volume: the mixer is left";
  EXPECT_EQ(rig.session->leftKey, KeyCode::A);
  // An unknown key name falls back to the default, just as a missing one does for pauseKey.
  EXPECT_EQ(rig.session->rightKey, KeyCode::RightArrow);
  EXPECT_EQ(rig.session->pauseKey, KeyCode::Escape);
}

TEST(SettingsMenu, CalibrationAndTheTutorialGateTheMenuButtons) {
  struct Case {
    bool calibrated, tutored;
    bool play, quick, tutorial;
  };
  // Quick battle and the tutorial need only the calibration, while Play needs the finished
  // tutorial as well. A finished tutorial without calibration unlocks nothing.
  const Case cases[] = {{false, false, false, false, false},
                        {true, false, false, true, true},
                        {false, true, false, false, false},
                        {true, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.calibrated) + std::to_string(c.tutored));
    SettingsRig rig([&](Preferences& p) {
      // Calibration counts as done once an input delay is stored.
      if (c.calibrated) p.setFloat("InputDelay", 20);
      if (c.tutored) p.setString("TutorialCompleted", "true");
    });
    const SettingsLayout& layout = rig.settings->layout();
    for (auto [action, usable] : {std::pair{"Play", c.play}, std::pair{"QuickBattle", c.quick},
                                  std::pair{"Tutorial", c.tutorial}, std::pair{"Quit", true}}) {
      MenuButton* button = rig.menu->buttonForAction(action);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->interactable, usable) << action;
      if (std::string(action) != "Quit") {
        EXPECT_EQ(button->label().color, usable ? layout.enabledLabel : layout.disabledLabel) << action;
      }
    }
    EXPECT_EQ(rig.settings->calibrationHint().visible, !c.calibrated);
  }
}

TEST(SettingsMenu, ApplyResizesAndStoresTheModeAndSlidersStoreVolumes) {
  SettingsRig rig;
  rig.settings->openSettings();
  EXPECT_FALSE(rig.menu->takesInput) << "the menu sleeps under the open panel";
  rig.settings->fullscreenToggle().setIsOn(true);
  // Entry 1 of the fullscreen list is 1600 x 900; in the windowed list it would be 1366 x 768, so
  // the toggle has to come first.
  rig.settings->resolutionDropdown().setValue(1);
  rig.settings->applyResolution();
  // A single window change is recorded: the toggle and the dropdown alone resize nothing, only
  // applyResolution does.
  ASSERT_EQ(rig.windows.size(), 1u);
  EXPECT_EQ(rig.windows[0].first, (Resolution{1600, 900}));
  EXPECT_TRUE(rig.windows[0].second);
  EXPECT_EQ(rig.preferences->getString("resolution"), "1600 x 900");
  EXPECT_EQ(rig.preferences->getString("fullscreen"), "true");

  rig.settings->musicSlider().setValue(0.5f);
  // The preferences keep the slider's own value, while the mixer gets a level on another scale,
  // here -10 for 0.5.
  EXPECT_FLOAT_EQ(rig.preferences->getFloat("MusicVolume"), 0.5f);
  EXPECT_FLOAT_EQ(*rig.mixer.getFloat("Music"), -10.0f);

  rig.settings->restoreDefaults();
  // Defaults are restored by removing the keys, not by storing default values.
  for (const char* key : {"resolution", "fullscreen", "MusicVolume", "SoundVolume"})
    EXPECT_FALSE(rig.preferences->hasKey(key)) << key;
  EXPECT_FALSE(rig.settings->fullscreenToggle().isOn());
}

TEST(SettingsMenu, TheLanguageIsStoredOnlyWhenTheSwitchTakesIt) {
  struct Case {
    const char* what;
    const char* stored;
    bool accepted;
    std::string chosenAtStart, storedAfter;
  };
  const Case cases[] = {
      {"nothing stored", nullptr, true, "English", "Deutsch"},
      {"a stored one", "Deutsch", true, "Deutsch", "Deutsch"},
      {"a path in the store", "../Deutsch", true, "English", "Deutsch"},
      {"the switch refuses", nullptr, false, "English", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsRig rig([&](Preferences& p) {
      if (c.stored) p.setString("Language", c.stored);
    });
    // Set after the start, so a refusal concerns only the choices made below.
    rig.languageAccepted = c.accepted;
    EXPECT_EQ(rig.settings->languageDropdown().selectedText(), c.chosenAtStart);
    // Choosing the entry that is already chosen would be no change, so the dropdown is first moved
    // away: a stored Deutsch goes 1, 0, 1. From English the first call already picks Deutsch.
    rig.settings->languageDropdown().setValue(rig.settings->languageDropdown().value() == 1 ? 0 : 1);
    rig.settings->languageDropdown().setValue(1);
    // After a refusal nothing is stored, so the preferences never name a language the game did not
    // switch to.
    EXPECT_EQ(rig.preferences->getString("Language"), c.storedAfter);
    // The stored path "../Deutsch" must not reach the language switch, not even during the start.
    for (const std::string& call : rig.languageCalls) EXPECT_EQ(call.find('/'), std::string::npos);
  }
}

TEST(SettingsMenu, ClosingWithAFightActionUnboundWarnsOnce) {
  SettingsRig rig;
  rig.settings->openSettings();
  rig.session->upKey = KeyCode::None;
  rig.settings->closeSettings();
  EXPECT_TRUE(rig.settings->isOpen());
  // Slot 2 holds the name of the up action, and the warning has to mention it.
  const std::string up = LocalizationManager::getText(rig.settings->layout().texts.slots.at(2));
  EXPECT_NE(rig.settings->warning().text.find(up), std::string::npos) << rig.settings->warning().text;
  // The warning holds the panel open once; a second close goes through with the key still unbound.
  rig.settings->closeSettings();
  EXPECT_FALSE(rig.settings->isOpen());
  EXPECT_TRUE(rig.menu->takesInput);

  // Up is bound again, so that pause is the only action without a key.
  rig.session->upKey = KeyCode::W;
  rig.session->pauseKey = KeyCode::None;
  rig.settings->openSettings();
  rig.settings->closeSettings();
  EXPECT_FALSE(rig.settings->isOpen()) << "pause is no fight action";
}

TEST(SettingsMenu, CalibrateWithoutACalibrationScreenSaysSoAndStays) {
  SettingsRig rig;
  rig.settings->openSettings();
  // The button is looked up by name in the canvas, and the cast yields null if the name belongs to
  // another kind of widget.
  auto* calibrate = dynamic_cast<MenuButton*>(rig.settings->canvas().root().find("Calibrate"));
  ASSERT_NE(calibrate, nullptr);
  calibrate->click();
  EXPECT_TRUE(rig.settings->isOpen());
  EXPECT_EQ(rig.settings->warning().text,
            LocalizationManager::getText(rig.settings->layout().texts.noCalibration));
}

TEST(SettingsMenu, EscapeLeavesTheKeyPageThenClosesThePanel) {
  SettingsRig rig;
  rig.settings->openSettings();
  rig.settings->showSubPanel();
  rig.script.tapKey(rig.now(), KeyCode::Escape);
  rig.frames(2);
  // One tap may undo only one level: the key page closes and the panel under it has to survive the
  // same key press.
  EXPECT_TRUE(rig.settings->isOpen());
  EXPECT_FALSE(rig.settings->showsKeyPage());
  rig.script.tapKey(rig.now(), KeyCode::Escape);
  rig.frames(2);
  EXPECT_FALSE(rig.settings->isOpen());
}

}  // namespace
}  // namespace dojo::frontend
