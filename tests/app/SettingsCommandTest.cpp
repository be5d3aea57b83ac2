/*
 * Runs the settings command in-process on temporary data folders and checks its exit codes, its
 * JSON and what ends up in the preferences file. The tests pass values through set and then look
 * either straight into the store or through get and list, which also report values that were never
 * stored. Runs share nothing but the data folder, so a test that builds on an earlier set has to
 * pass the same one.
 */
#include "app/SettingsCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::test::TempFolder;

// Opens the file anew on each call, so it sees what the command really wrote. Three answers are
// told apart: the text itself, "<absent>" for no such key, and "<number>", the fallback that comes
// back when the key holds a number and not a text.
std::string stored(const TempFolder& dir, const char* key) {
  platform::Preferences preferences(platform::DataFolders::resolve(dir.path().string()).preferencesFile());
  return preferences.hasKey(key) ? preferences.getString(key, "<number>") : "<absent>";
}

TEST(SettingsCommand, SetStoresOnlyWhatTheScreenCouldElseExitsTwo) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* key;
    std::string after;
  };
  // Each refused value expects "<absent>", so a bad value must leave no trace, not even a
  // corrected one. A delay of 2000 is out of range, while the next test stores 35. SoundVolume is
  // accepted and kept as a number, hence "<number>".
  const Case cases[] = {
      {{"leftKey", "Q"}, 0, "leftKey", "Q"},
      {{"leftKey", "Mouse1"}, 2, "leftKey", "<absent>"},
      {{"Language", "DE"}, 0, "Language", "DE"},  // kept by its code, as the game keeps it
      {{"Language", "Deutsch"}, 2, "Language", "<absent>"},
      {{"Language", "../../etc"}, 2, "Language", "<absent>"},
      {{"fullscreen", "TRUE"}, 2, "fullscreen", "<absent>"},
      {{"resolution", "abc"}, 2, "resolution", "<absent>"},
      {{"SoundVolume", "0.5"}, 0, "SoundVolume", "<number>"},
      {{"InputDelay", "2000"}, 2, "InputDelay", "<absent>"},
      {{"QualityLevel", "1"}, 2, "QualityLevel", "<absent>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    // A new folder for each case, or the Q stored by the first would still be there when Mouse1 is
    // refused.
    TempFolder dir;
    std::vector<std::string> args{"settings", "set", c.args[0], c.args[1], "--data-dir", dir.path().string()};
    const CommandOutcome outcome = runSettingsCommand(args);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.errors;
    // Errors are written exactly when the command fails.
    EXPECT_EQ(outcome.errors.empty(), c.exitCode == 0);
    EXPECT_EQ(stored(dir, c.key), c.after);
  }
}

TEST(SettingsCommand, GetListAndResetSpeakThePreferencesAsTheScreenReadsThem) {
  TempFolder dir;
  const std::string data = dir.path().string();
  // Escape is the key that pauseKey holds until now, so this set has an effect on a second
  // setting, which is checked next.
  ASSERT_EQ(runSettingsCommand({"settings", "set", "upKey", "Escape", "--data-dir", data}).exitCode, 0);
  ASSERT_EQ(runSettingsCommand({"settings", "set", "InputDelay", "35", "--data-dir", data}).exitCode, 0);

  const CommandOutcome pause =
      runSettingsCommand({"settings", "get", "pauseKey", "--json", "--data-dir", data});
  ASSERT_EQ(pause.exitCode, 0) << pause.errors;
  // A key serves one action at a time: pauseKey lost Escape to upKey and was stored as None,
  // though no set ever named it.
  EXPECT_EQ(nlohmann::json::parse(pause.output),
            (nlohmann::json{{"key", "pauseKey"}, {"value", "None"}, {"stored", true}}));

  const CommandOutcome list = runSettingsCommand({"settings", "list", "--json", "--data-dir", data});
  ASSERT_EQ(list.exitCode, 0) << list.errors;
  const nlohmann::json all = nlohmann::json::parse(list.output);
  ASSERT_TRUE(all.is_array());
  EXPECT_EQ(all.front()["key"], "SoundVolume");
  // The list includes settings that were never stored, marked as such.
  EXPECT_EQ(all.front()["stored"], false);

  ASSERT_EQ(runSettingsCommand({"settings", "reset", "--data-dir", data}).exitCode, 0);
  const CommandOutcome up = runSettingsCommand({"settings", "get", "upKey", "--json", "--data-dir", data});
  // After the reset the key is back at its default and gone from the store, not stored again with
  // the default value.
  EXPECT_EQ(nlohmann::json::parse(up.output)["value"], "UpArrow");
  EXPECT_EQ(nlohmann::json::parse(up.output)["stored"], false);
  const CommandOutcome delay =
      runSettingsCommand({"settings", "get", "InputDelay", "--json", "--data-dir", data});
  // The delay set above outlives the reset, and get reports it as text although it is a number.
  EXPECT_EQ(nlohmann::json::parse(delay.output)["value"], "35") << "reset keeps the calibration";

  EXPECT_EQ(runSettingsCommand({"settings", "get", "nope", "--data-dir", data}).exitCode, 2);
}

}  // namespace
}  // namespace dojo::app
