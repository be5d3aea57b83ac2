/*
 * Checks the rules applied to what an event server sends: end times and their countdown, the rank
 * window, and the parsing of event lists and event infos. Most documents are made by filling a
 * struct and serializing it, so they are well-formed and it is their content that gets judged.
 * Documents the structs cannot express are written by hand. A list survives single bad names,
 * which are skipped, whereas a bad info is refused as a whole with an error text.
 */
#include "content/TournamentFeed.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "content/EventTime.h"
#include "platform/xml/Xml.h"

namespace dojo::content {
namespace {

// A tick shows the time left after the second it consumes: 86400 seconds left appear as 86399,
// which is 23h 59m 59s.
TEST(EventTime, CountdownTicksShowWhatIsLeftAfterTheTick) {
  struct Case {
    std::int64_t remaining;
    const char* text;
  };
  // Leading units that are zero are dropped but inner ones stay, so 86401 gives "1d 0h 0m 0s" and
  // 61 gives "1m 0s". Minutes are shown even at zero, and one second left still counts as running.
  const Case cases[] = {{86400, "23h 59m 59s"},
                        {90061, "1d 1h 1m 0s"},
                        {86401, "1d 0h 0m 0s"},
                        {3600, "59m 59s"},
                        {61, "1m 0s"},
                        {1, "0m 0s"},
                        {0, "over"},
                        {-5, "over"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining);
    const CountdownTick tick = countdownTick(c.remaining, "over");
    EXPECT_EQ(tick.text, c.text);
    EXPECT_EQ(tick.over, c.remaining <= 0);
    // Once the time is up the value is handed back unchanged instead of counting further below
    // zero.
    EXPECT_EQ(tick.remaining, c.remaining <= 0 ? c.remaining : c.remaining - 1);
  }
}

TEST(EventTime, EndTimesParseExactlyAsUtc) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> unix;
  };
  // The day and month need two digits while the hour may have one. Dates that do not exist are
  // refused rather than rolled over, so 31/02 does not become a day in March, and 29/02 passes in
  // 2024 but not in 2023. A single trailing space is enough to refuse the text.
  const Case cases[] = {
      {"31/12/2024 18:00", 1735668000},
      {"01/01/2024 9:05", 1704099900},
      {"29/02/2024 23:59", 1709251140},
      {"1/1/2024 9:05", std::nullopt},
      {"31/02/2024 10:00", std::nullopt},
      {"29/02/2023 10:00", std::nullopt},
      {"31/12/2024 24:00", std::nullopt},
      {"31/12/2024 18:60", std::nullopt},
      {"31/12/2024 18:00 ", std::nullopt},
      {"31-12-2024 18:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseEndTime(c.text), c.unix);
  }
}

// Both ends of the window are inclusive. A maxRank of 0 or below means no upper limit, while
// minRank still applies: with 3 and 0, rank 99 is admitted and rank 2 is not.
TEST(TournamentFeed, EligibilityFollowsTheRankWindow) {
  struct Case {
    int minRank, maxRank, rank;
    bool eligible;
  };
  const Case cases[] = {{3, 9, 2, false}, {3, 9, 3, true},   {3, 9, 9, true}, {3, 9, 10, false},
                        {3, 0, 99, true}, {3, -1, 50, true}, {3, 0, 2, false}};
  for (const Case& c : cases) {
    TournamentInfo info;
    info.minRank = c.minRank;
    info.maxRank = c.maxRank;
    EXPECT_EQ(isEligible(info, c.rank), c.eligible) << c.minRank << ".." << c.maxRank << " at " << c.rank;
  }
}

// Serializing takes care of the escaping, so odd names reach the parser intact.
std::string listOf(const std::vector<std::string>& names) {
  TournamentList list;
  list.names = names;
  return platform::toXml(list);
}

TEST(TournamentFeed, ListsKeepOnlyNamesThatAreSafeInAnAddress) {
  // A repeated name is skipped like a malformed one: eight names go in, two are kept and six are
  // reported as skipped.
  const auto checked = parseTournamentList(listOf(
      {"spring_cup-2", "../etc/passwd", "a b", "", std::string(65, 'x'), "spring_cup-2", "http://x", "ok"}));
  ASSERT_TRUE(checked.ok()) << checked.error();
  EXPECT_EQ(checked->names, (std::vector<std::string>{"spring_cup-2", "ok"}));
  EXPECT_EQ(checked->skipped.size(), 6u);

  struct Refused {
    const char* what;
    std::string text;
  };
  // The 101 names are all the same, and dropping duplicates would leave a single one, so the limit
  // must apply to the names as listed.
  const Refused refused[] = {
      {"not XML", "names: a, b"},
      {"another root", "<TournamentInfo><names/></TournamentInfo>"},
      {"over 64 KiB", listOf({std::string(70000, 'a')})},
      {"over 100 names", listOf(std::vector<std::string>(101, "a"))},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    const auto result = parseTournamentList(r.text);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
  }
  // 100,000 nested elements (well-formed, within the size cap of an info) neither crash nor pass.
  std::string open, close;
  // Each level adds 3 and 4 characters, 700,000 in all, which stays below 1 MiB. The size check
  // therefore cannot refuse it, and a parser that recursed once per level would risk running out
  // of stack.
  for (int i = 0; i < 100000; ++i) {
    open += "<a>";
    close += "</a>";
  }
  EXPECT_FALSE(
      parseTournamentInfo("<TournamentInfo><eventName>" + open + close + "</eventName></TournamentInfo>")
          .ok());
  // Entities a document declares are never expanded: the name stays "&x;", which is no name.
  const auto entity = parseTournamentList(
      "<!DOCTYPE l [<!ENTITY x "
      "\"spring\">]><TournamentList><names><string>&x;</string></names></TournamentList>");
  ASSERT_TRUE(entity.ok()) << entity.error();
  EXPECT_TRUE(entity->names.empty());
}

// The path of the song on the player's disk is a local choice. A path that arrives in the document
// is dropped while the rest of the info is accepted.
TEST(TournamentFeed, InfosAreCheckedAndNeverChooseThePlayersFile) {
  TournamentInfo good;
  good.eventName = "Spring Cup";
  good.songName = "Spring";
  good.bpm = 128;
  good.trackLength = 183.25f;
  good.endTime = "31/12/2024 18:00";
  good.difficulty = session::Difficulty::Hard;
  good.trackPath = "/home/player/.ssh/id_rsa";
  const auto parsed = parseTournamentInfo(platform::toXml(good));
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed->difficulty, session::Difficulty::Hard);
  EXPECT_EQ(parsed->trackPath, "");

  // Works on a fresh copy of the accepted info each time, so a refusal can only come from the one
  // field that was changed.
  const auto with = [&](auto change) {
    TournamentInfo info = good;
    change(info);
    return platform::toXml(info);
  };
  struct Refused {
    const char* what;
    std::string text;
  };
  // The tempos 301 and 29 are refused, whereas the 128 of the accepted info passes. The unknown
  // difficulty is written by hand because the enum has no value for it. ESC is not a legal
  // character in XML 1.0, so that document may already fail as XML; the test asks only for a
  // refusal with a text.
  const Refused refused[] = {
      {"tempo not finite", with([](TournamentInfo& i) { i.bpm = std::numeric_limits<float>::quiet_NaN(); })},
      {"tempo too fast", with([](TournamentInfo& i) { i.bpm = 301; })},
      {"tempo too slow", with([](TournamentInfo& i) { i.bpm = 29; })},
      {"length not finite",
       with([](TournamentInfo& i) { i.trackLength = std::numeric_limits<float>::infinity(); })},
      {"a long text", with([](TournamentInfo& i) { i.eventName = std::string(201, 'e'); })},
      {"a control character", with([](TournamentInfo& i) { i.songName = "a\x1b[2Jb"; })},
      {"no name", with([](TournamentInfo& i) { i.eventName.clear(); })},
      {"unknown difficulty",
       "<TournamentInfo><eventName>x</eventName><bpm>120</bpm><trackLength>1</trackLength>"
       "<difficulty>Nightmare</difficulty></TournamentInfo>"},
      {"another root", "<TournamentList/>"},
      {"over 1 MiB", std::string(1024 * 1024 + 1, ' ')},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    const auto result = parseTournamentInfo(r.text);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
  }
}

}  // namespace
}  // namespace dojo::content
