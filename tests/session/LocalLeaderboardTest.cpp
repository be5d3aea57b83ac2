#include "session/LocalLeaderboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/helpers/Log.h"
#include "platform/storage/Preferences.h"
#include "support/TempFolder.h"

namespace dojo::session {
namespace {

using platform::Preferences;
using platform::test::TempFolder;
using Rows = std::vector<LocalLeaderboardRow>;

class LocalLeaderboardTest : public ::testing::Test {
 protected:
  TempFolder folder;
  Preferences preferences{folder / "preferences.db"};
};

TEST_F(LocalLeaderboardTest, FirstEntryCreatesTheKeyOnOneLine) {
  EXPECT_TRUE(readLocalLeaderboard(preferences, "Level 1")->empty());
  ASSERT_TRUE(storeLocalScore(preferences, "Level 1", 120, "Ada"));
  EXPECT_EQ(
      preferences.getString("local_Level 1"),
      R"(<?xml version="1.0" encoding="utf-8"?><items xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
      R"(xmlns:xsd="http://www.w3.org/2001/XMLSchema"><LocalLeaderboardRow score="120" name="Ada" /></items>)");
}

TEST_F(LocalLeaderboardTest, LaterEntriesKeepAllRowsLowestFirst) {
  for (const auto& [score, name] : std::vector<std::pair<int, std::string>>{
           {300, "Ada"}, {100, "Bo"}, {300, "Cy"}, {200, "Di"}, {50, "Ed"}}) {
    ASSERT_TRUE(storeLocalScore(preferences, "Level 1", score, name));
  }
  EXPECT_EQ(*readLocalLeaderboard(preferences, "Level 1"),
            (Rows{{50, "Ed"}, {100, "Bo"}, {200, "Di"}, {300, "Ada"}, {300, "Cy"}}));
  EXPECT_EQ(preferences.getString("local_Level 1"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<items xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
            "  <LocalLeaderboardRow score=\"50\" name=\"Ed\" />\n"
            "  <LocalLeaderboardRow score=\"100\" name=\"Bo\" />\n"
            "  <LocalLeaderboardRow score=\"200\" name=\"Di\" />\n"
            "  <LocalLeaderboardRow score=\"300\" name=\"Ada\" />\n"
            "  <LocalLeaderboardRow score=\"300\" name=\"Cy\" />\n"
            "</items>");
  EXPECT_FALSE(preferences.hasKey("local_Level 2"));
}

TEST_F(LocalLeaderboardTest, TypedNamesComeBackAsTyped) {
  const std::string odd = "<\"x\" & 'y'>\nline\ttab'); DROP TABLE preferences;--";
  ASSERT_TRUE(storeLocalScore(preferences, "Level 1", 1, "first"));
  ASSERT_TRUE(storeLocalScore(preferences, "Level 1", 2, odd));
  // Line breaks inside a name are written as references, so reading cannot fold them to spaces.
  EXPECT_NE(preferences.getString("local_Level 1").find("&#xA;line&#x9;tab"), std::string::npos);
  EXPECT_EQ(*readLocalLeaderboard(preferences, "Level 1"), (Rows{{1, "first"}, {2, odd}}));
}

TEST_F(LocalLeaderboardTest, UnreadableStoredTextFailsAndStaysAsItWas) {
  const std::string broken[] = {
      "<items><LocalLeaderboardRow score=\"1\" name=\"a\"",                // cut off
      "<rows><LocalLeaderboardRow score=\"1\" name=\"a\" /></rows>",       // another root
      "<items><LocalLeaderboardRow score=\"lots\" name=\"a\" /></items>",  // not a number
      "",
  };
  for (const std::string& text : broken) {
    ASSERT_TRUE(preferences.setString("local_Level 1", text));
    platform::log::startCapture();
    const platform::Status stored = storeLocalScore(preferences, "Level 1", 10, "Ada");
    EXPECT_FALSE(stored) << text;
    EXPECT_TRUE(platform::log::capturedContains("The local leaderboard local_Level 1 cannot be read"))
        << text;
    platform::log::stopCapture();
    EXPECT_EQ(preferences.getString("local_Level 1"), text);
  }
}

}  // namespace
}  // namespace dojo::session
