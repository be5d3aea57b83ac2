/*
 * Checks the rules by which player settings are written, read back and reset as text in a
 * preferences store. Each test, and each case of the first one, opens a store in a temporary
 * folder of its own, so no value leaks into the next. writeSetting is the checked way in; where a
 * test needs a value that is no setting, or one of the wrong type, it writes to Preferences
 * directly.
 */
#include "frontend/PlayerSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/Preferences.h"
#include "support/TempFolder.h"

namespace dojo::frontend {
namespace {

using platform::Preferences;
using platform::test::TempFolder;

// The languages writeSetting may accept; a name that is not among them is refused.
const std::vector<std::string> offered{"English", "Deutsch"};

TEST(PlayerSettings, StoresOnlyWhatTheScreenCould) {
  struct Case {
    const char* key;
    const char* value;
    bool stored;
  };
  // Volumes must be numbers from 0 to 1, flags are spelled true or false, key names are
  // case-sensitive, and the delay is a whole number. Player progress is no setting, so its keys
  // are refused too.
  const Case cases[] = {
      {"SoundVolume", "0.25", true},
      {"SoundVolume", "1.5", false},
      {"MusicVolume", "-0.1", false},
      {"MusicVolume", "nan", false},
      {"MusicVolume", "loud", false},
      {"resolution", "1280 x 720", true},
      {"resolution", "1920 x 1080", false},  // windowed: not listed
      {"resolution", "1281 x 720", false},
      {"fullscreen", "true", true},
      {"fullscreen", "yes", false},
      {"Gamepad", "false", true},
      {"leftKey", "A", true},
      {"leftKey", "Mouse0", false},
      {"leftKey", "JoystickButton0", false},
      {"leftKey", "None", false},
      {"leftKey", "a", false},
      {"Language", "Deutsch", true},
      {"Language", "Klingon", false},
      {"Language", "../Deutsch", false},
      {"InputDelay", "1000", true},
      {"InputDelay", "1000.5", false},
      {"InputDelay", "", false},
      {"PLAYER_EXP", "5", false},
      {"AbilityList", "<x/>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    // A fresh store per case also means that fullscreen is unset when the resolutions are tried,
    // whatever the order of the table.
    TempFolder folder;
    Preferences preferences(folder / "p.db");
    const platform::Status written = writeSetting(preferences, c.key, c.value, offered);
    EXPECT_EQ(written.ok(), c.stored) << written.error();
    EXPECT_EQ(preferences.hasKey(c.key), c.stored) << "a refusal stores nothing";
  }
}

TEST(PlayerSettings, AKeyNameMovesClearingItsOldSlotOnly) {
  TempFolder folder;
  Preferences preferences(folder / "p.db");
  ASSERT_TRUE(writeSetting(preferences, "leftKey", "Escape", offered).ok());
  // Escape is the pause key's default, so the clash is found although nothing was stored for
  // pauseKey, and None is written there to keep the default from coming back.
  EXPECT_EQ(readSetting(preferences, "pauseKey").value, "None");
  EXPECT_EQ(readSetting(preferences, "leftKey").value, "Escape");
  for (const char* untouched : {"rightKey", "upKey", "downKey", "restartKey"})
    EXPECT_FALSE(preferences.hasKey(untouched)) << untouched;
  ASSERT_TRUE(writeSetting(preferences, "pauseKey", "Escape", offered).ok());
  EXPECT_EQ(readSetting(preferences, "leftKey").value, "None");
}

TEST(PlayerSettings, ResetRestoresTheScreensDefaultsAndKeepsCalibrationAndProgress) {
  TempFolder folder;
  Preferences preferences(folder / "p.db");
  // The order matters: 1920 x 1080 is accepted only once fullscreen is stored as true.
  for (auto [key, value] :
       {std::pair{"SoundVolume", "0.5"}, std::pair{"fullscreen", "true"},
        std::pair{"resolution", "1920 x 1080"}, std::pair{"Language", "Deutsch"},
        std::pair{"Gamepad", "true"}, std::pair{"upKey", "W"}, std::pair{"InputDelay", "40"}})
    ASSERT_TRUE(writeSetting(preferences, key, value, offered).ok()) << key;
  preferences.setString("TutorialCompleted", "true");
  preferences.setInt("PLAYER_EXP", 300);
  resetSettings(preferences);
  for (std::string_view key : settingKeys()) {
    const SettingEntry entry = readSetting(preferences, key);
    // Reset removes the entries rather than writing defaults over them, so readSetting falls back
    // to the default, such as UpArrow for upKey; only the calibrated delay stays stored.
    EXPECT_EQ(entry.stored, key == "InputDelay") << key;
  }
  EXPECT_EQ(readSetting(preferences, "upKey").value, "UpArrow");
  EXPECT_EQ(readSetting(preferences, "InputDelay").value, "40");
  EXPECT_TRUE(preferences.hasKey("TutorialCompleted"));
  EXPECT_EQ(preferences.getInt("PLAYER_EXP"), 300);
}

TEST(PlayerSettings, StoredVolumesOfAnotherTypeCountAsAbsent) {
  TempFolder folder;
  Preferences preferences(folder / "p.db");
  EXPECT_EQ(storedVolume(preferences, session::VolumeKind::Sound), std::nullopt);
  preferences.setString("SoundVolume", "0.5");
  EXPECT_EQ(storedVolume(preferences, session::VolumeKind::Sound), std::nullopt);
  // An int is taken as a number, while the text "0.5" above is not, even though it reads like one.
  preferences.setInt("MusicVolume", 1);
  EXPECT_EQ(storedVolume(preferences, session::VolumeKind::Music), 1.0f);
  preferences.setFloat("MusicVolume", 7);
  EXPECT_EQ(storedVolume(preferences, session::VolumeKind::Music), 1.0f) << "clamped";
}

}  // namespace
}  // namespace dojo::frontend
