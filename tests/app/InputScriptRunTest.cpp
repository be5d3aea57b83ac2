/*
 * Plays timed input scripts through the whole program, headless, and judges the exit code, the
 * JSON report and the stored preferences. Constructing a ScriptRun does the entire run: it
 * prepares the data folder, writes the script, calls the command line and parses the report, so
 * the tests only read results. The preferences file in the temporary data folder links the
 * seeding, the run and the later look at what was stored.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"
#include "support/FirstSteps.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::test::TempFolder;

// The pointers in argv refer to the strings inside args, so the program name is inserted before
// the first pointer is taken; changing args afterwards would leave them dangling.
int run(std::vector<std::string> args) {
  args.insert(args.begin(), "downbeat");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return runCommandLine(int(argv.size()), argv.data());
}

// The folder is a member, so it lives as long as the result and stored() can still read from it
// after the run. An exitCode of -1 means the run has not returned.
struct ScriptRun {
  TempFolder dir;
  int exitCode = -1;
  nlohmann::json report;

  // `seed` fills the run's preferences before it starts.
  ScriptRun(const std::string& script, int frames,
            const std::vector<std::pair<const char*, const char*>>& seed = {}) {
    test::seedFinishedFirstSteps((dir / "run").string());  // the main menu opens, not the calibration
    if (!seed.empty()) {
      // This block ends before the run starts, so the seeding Preferences object is gone by the
      // time the program opens the same file.
      const platform::DataFolders folders = platform::DataFolders::resolve((dir / "run").string());
      EXPECT_TRUE(folders.create().ok());
      platform::Preferences preferences(folders.preferencesFile());
      for (const auto& [key, value] : seed) preferences.setString(key, value);
    }
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the run reads it.
    std::ofstream(dir / "script.txt") << script;
    const std::string reportFile = (dir / "report.json").string();
    exitCode = run({"--data-dir", (dir / "run").string(), "--headless", "--frames", std::to_string(frames),
                    "--input-script", (dir / "script.txt").string(), "--report", reportFile});
    std::ifstream in(reportFile);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // A run that stops early writes no report and the text is empty; parsing that would throw, so
    // the report stays null and tests can ask for is_null().
    if (!text.empty()) report = nlohmann::json::parse(text);
  }
  // Opens the preferences file anew, so the answer is what the run left on disk.
  std::string stored(const char* key) {
    platform::Preferences preferences(
        platform::DataFolders::resolve((dir / "run").string()).preferencesFile());
    return preferences.getString(key);
  }
  // Compares whole texts, not parts. Call it only after a run that reported, because operator[] on
  // a const json does not create a missing "texts".
  bool drew(const std::string& text) const {
    for (const auto& drawn : report["texts"])
      if (drawn == text) return true;
    return false;
  }
};

TEST(InputScriptRun, ClicksByNameDriveTheSettingsAndTheReportSaysWhereTheRunEnded) {
  // The entries are spaced out so that each click has frames to act before the next one, and the
  // last, at 20, lies well inside the 26 frames of the run.
  ScriptRun apply(
      "2 click @Settings\n"
      "6 click @Fullscreen\n"
      "10 click @Resolution\n"
      "14 key DownArrow\n"
      "16 key Return\n"
      "20 click @Apply\n",
      26);
  ASSERT_EQ(apply.exitCode, 0);
  EXPECT_EQ(apply.report["scene"], "MainMenu");
  EXPECT_EQ(apply.report["window"], (nlohmann::json{{"width", 1600}, {"height", 900}, {"fullscreen", true}}));
  EXPECT_EQ(apply.stored("resolution"), "1600 x 900");
  EXPECT_TRUE(apply.drew("Settings"));

  ScriptRun rebind(
      "2 click @Settings\n"
      "6 click @Controls\n"
      "10 click @Rebind.Restart\n",
      14);
  ASSERT_EQ(rebind.exitCode, 0);
  EXPECT_TRUE(rebind.drew("--press--"));
  EXPECT_EQ(rebind.report["window"], nullptr) << "headless, no mode was set";
}

// Headless there is no display to list sizes: the open dropdown shows the settings' whole list.
// The language list is the text tables' languages in their settings' order.
TEST(InputScriptRun, HeadlessTheDropdownsShowTheSettingsOwnLists) {
  ScriptRun resolutions(
      "2 click @Settings\n"
      "6 click @Resolution\n",
      10);
  ASSERT_EQ(resolutions.exitCode, 0);
  for (const char* text : {"1600 x 900", "1366 x 768", "1360 x 768", "1280 x 720"})
    EXPECT_TRUE(resolutions.drew(text)) << text;
  EXPECT_FALSE(resolutions.drew("1920 x 1080")) << "windowed";

  ScriptRun languages(
      "2 click @Settings\n"
      "6 click @Language\n",
      10);
  ASSERT_EQ(languages.exitCode, 0);
  std::vector<std::string> listed;
  // Draw order and duplicates are kept because the comparison tests both; texts other than the two
  // language names are passed over.
  for (const auto& drawn : languages.report["texts"])
    if (drawn == "English" || drawn == "Deutsch") listed.push_back(drawn);
  EXPECT_EQ(listed, (std::vector<std::string>{"English", "English", "Deutsch"}))
      << "the choice, then the list";
}

TEST(InputScriptRun, TheGameOpensAtTheStoredModeAndKeepsItsOwnForATextThatIsNoSize) {
  struct Case {
    const char* resolution;
    const char* fullscreen;
    nlohmann::json window;
  };
  // A null window means that no mode was set. The "abc" case also stores fullscreen as true, so
  // that setting alone must not bring about a mode change.
  const Case cases[] = {
      {"1366 x 768", "false", {{"width", 1366}, {"height", 768}, {"fullscreen", false}}},
      {"1920 x 1080", "true", {{"width", 1920}, {"height", 1080}, {"fullscreen", true}}},
      {"abc", "true", nullptr},
      {"0 x 720", "false", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resolution);
    ScriptRun run("# nothing pressed\n", 2, {{"resolution", c.resolution}, {"fullscreen", c.fullscreen}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.report["window"], c.window);
    EXPECT_EQ(run.stored("resolution"), c.resolution) << "a bad stored text is left as it is";
  }
}

TEST(InputScriptRun, ABadLineExitsTwoBeforeAnyFrameAndAnUnshownNameExitsOne) {
  // The first line is valid and the faulty one is due only at 3, so exit code 2 without a report
  // shows that the whole script is checked before the run begins.
  ScriptRun bad("0 key A\n3 press B\n", 5);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(bad.report.is_null()) << "no frame ran, nothing was reported";
  // This script is well formed and passes the check; it fails only when the name is looked up
  // during the run, hence 1 and not 2.
  ScriptRun hidden("2 click @Rebind.Left\n", 5);  // the key page is not open
  EXPECT_EQ(hidden.exitCode, 1);
}

}  // namespace
}  // namespace dojo::app
