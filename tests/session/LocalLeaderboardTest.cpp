/*
 * Checks how local scores are stored in the preferences and turned into the places shown on a
 * leaderboard. storeLocalScore reads the list under the key of its level, inserts the new row,
 * writes the XML back and returns the index of the row. leaderboardPlaces takes such a list,
 * lowest score first, together with that index and picks the lines to show, highest first. Much of
 * the stored text is compared character by character, so a change of format breaks these tests.
 */
#include "session/LocalLeaderboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/helpers/Log.h"
#include "platform/storage/Preferences.h"
#include "session/LeaderboardPlace.h"
#include "support/TempFolder.h"

namespace dojo::session {
namespace {

using platform::Preferences;
using platform::test::TempFolder;
using Rows = std::vector<LocalLeaderboardRow>;

class LocalLeaderboardTest : public ::testing::Test {
 protected:
  // Must stay ahead of preferences, which opens its file inside this folder.
  TempFolder folder;
  Preferences preferences{folder / "preferences.db"};
};

TEST_F(LocalLeaderboardTest, FirstEntryCreatesTheKeyOnOneLine) {
  // A level without a key reads as an empty list, not as an error.
  EXPECT_TRUE(readLocalLeaderboard(preferences, "Level 1")->empty());
  ASSERT_TRUE(storeLocalScore(preferences, "Level 1", 120, "Ada"));
  // A list with its first row stays on one line. From the next entry on, the text is indented with
  // one row to a line, as the test below shows.
  EXPECT_EQ(
      preferences.getString("local_Level 1"),
      R"(<?xml version="1.0" encoding="utf-8"?><items xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
      R"(xmlns:xsd="http://www.w3.org/2001/XMLSchema"><LocalLeaderboardRow score="120" name="Ada" /></items>)");
}

TEST_F(LocalLeaderboardTest, LaterEntriesKeepAllRowsLowestFirst) {
  struct Entry {
    int score;
    std::string name;
    std::size_t storedAt;  // the new row's index in the list stored after it
  };
  // A tie goes behind the rows already there: the list is 100, 300 when the second 300 arrives, so
  // it gets index 2. The 200 then goes between 100 and 300 at index 1.
  const Entry entries[] = {{300, "Ada", 0}, {100, "Bo", 0}, {300, "Cy", 2}, {200, "Di", 1}, {50, "Ed", 0}};
  for (const Entry& entry : entries) {
    const auto stored = storeLocalScore(preferences, "Level 1", entry.score, entry.name);
    ASSERT_TRUE(stored) << entry.name;
    EXPECT_EQ(*stored, entry.storedAt) << entry.name;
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
  // Storing for one level must not create a key for another.
  EXPECT_FALSE(preferences.hasKey("local_Level 2"));
}

TEST(LeaderboardPlaces, HighestFirstWithTheNewRowAlwaysShown) {
  // Stored lowest first, as storeLocalScore keeps them.
  const Rows stored{{50, "Ed"}, {100, "Bo"}, {200, "Di"}, {300, "Ada"}, {300, "Cy"}};
  struct Case {
    const char* name;
    // An index into the stored list, as storeLocalScore returns it, not a place on the board.
    std::optional<std::size_t> newRow;
    std::size_t count;
    std::vector<std::string> shown;  // "place name", "*" before the new row
  };
  // Simply reversing the list would put Cy before Ada, but among equal scores the older row keeps
  // the better place. With three lines and index 0 as the new row, Ed takes the line of Di and
  // still shows the true place 5.
  const Case cases[] = {
      {"all, none new", std::nullopt, 9, {"1 Ada", "2 Cy", "3 Di", "4 Bo", "5 Ed"}},
      {"the newer of a tie places below the older", 4, 9, {"1 Ada", "*2 Cy", "3 Di", "4 Bo", "5 Ed"}},
      {"cut to three", 2, 3, {"1 Ada", "2 Cy", "*3 Di"}},
      {"a low new row takes the last line", 0, 3, {"1 Ada", "2 Cy", "*5 Ed"}},
      {"no lines", 0, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> shown;
    for (const LeaderboardPlace& place : leaderboardPlaces(stored, c.newRow, c.count))
      shown.push_back((place.isNew ? "*" : "") + std::to_string(place.place) + " " + place.row.name);
    EXPECT_EQ(shown, c.shown) << c.name;
  }
  EXPECT_TRUE(leaderboardPlaces({}, std::nullopt, 5).empty());
}

TEST_F(LocalLeaderboardTest, TypedNamesComeBackAsTyped) {
  // Markup, both kinds of quotes, a line break, a tab and text shaped like an SQL statement must
  // all be kept as plain data.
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
    // Storing has to read the old rows first, so unreadable text makes it fail before it writes.
    const auto stored = storeLocalScore(preferences, "Level 1", 10, "Ada");
    EXPECT_FALSE(stored) << text;
    EXPECT_TRUE(platform::log::capturedContains("The local leaderboard local_Level 1 cannot be read"))
        << text;
    platform::log::stopCapture();
    // The old text must survive the failed store, or the rows in it would be lost for good.
    EXPECT_EQ(preferences.getString("local_Level 1"), text);
  }
}

}  // namespace
}  // namespace dojo::session
