// downbeat events list against a local event server: the events as the menu sees them, what
// is refused and why, finished events announced once, and the cached feed when the server is gone.
#include "app/EventsCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "content/TournamentInfo.h"
#include "content/TournamentList.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"
#include "platform/xml/Xml.h"
#include "support/HttpTestServer.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

std::string dataFile(const std::string& name) {
  return platform::AtomicFile::readText(std::filesystem::path(DOJO_SOURCE_DATA_DIR) / "LevelSets" / name)
      .value();
}

content::TournamentInfo infoOf(const std::string& eventName, int minRank, const std::string& endTime) {
  content::TournamentInfo info;
  info.eventName = eventName;
  info.songName = eventName + " Song";
  info.bpm = 128;
  info.trackLength = 183.25f;
  info.endTime = endTime;
  info.difficulty = session::Difficulty::Hard;
  info.minRank = minRank;
  info.badgeFirst = "gold";
  info.trackPath = "/etc/passwd";  // never taken from the server
  return info;
}

void serveEvent(test::HttpTestServer& server, const std::string& name, const content::TournamentInfo& info) {
  server.route("/" + name + "_enemy_set.xml", {200, dataFile("level1_enemy.xml"), {}, 0});
  server.route("/" + name + "_chunk_set.xml", {200, dataFile("level1_chunk.xml"), {}, 0});
  server.route("/" + name + "_info.xml", {200, platform::toXml(info), {}, 0});
}

std::string listOf(const std::vector<std::string>& names) {
  content::TournamentList list;
  list.names = names;
  return platform::toXml(list);
}

nlohmann::json listEvents(const std::vector<std::string>& extra, const std::string& dataDir,
                          int expectedExit = 0) {
  std::vector<std::string> args{"events", "list", "--json", "--data-dir", dataDir, "--now", "1735660800"};
  args.insert(args.end(), extra.begin(), extra.end());
  const CommandOutcome outcome = runEventsCommand(args);
  EXPECT_EQ(outcome.exitCode, expectedExit) << outcome.errors;
  return outcome.output.empty() ? nlohmann::json() : nlohmann::json::parse(outcome.output);
}

TEST(EventsCommand, ListsTheServersEventsAndFallsBackOnTheCache) {
  platform::test::TempFolder folder;
  const std::string dataDir = (folder / "data").string();
  std::string url;
  {
    test::HttpTestServer server;
    url = server.url("/");
    // 2024-12-31 16:00 UTC is "now": the cup ends in two hours, the old one is over.
    serveEvent(server, "cup", infoOf("Winter Cup", 0, "31/12/2024 18:00"));
    serveEvent(server, "pros", infoOf("Pro League", 5, "31/12/2024 18:00"));
    serveEvent(server, "old", infoOf("Old Cup", 0, "30/12/2024 18:00"));
    content::TournamentInfo badTempo = infoOf("Bad", 0, "31/12/2024 18:00");
    badTempo.bpm = 1000;
    serveEvent(server, "bad", badTempo);
    server.route("/tournaments.xml",
                 {200, listOf({"pros", "cup", "../secret", "bad", "old", "gone"}), {}, 0});
    server.route("/finished_tournaments.xml", {200, listOf({"autumn"}), {}, 0});
    server.route("/autumn_info.xml",
                 {200, platform::toXml(infoOf("Autumn Cup", 0, "01/10/2024 18:00")), {}, 0});

    const nlohmann::json first = listEvents({"--url", url}, dataDir);
    EXPECT_EQ(first["source"], "server");
    EXPECT_EQ(first["stale"], false);
    EXPECT_EQ(first["rank"], 1);
    EXPECT_EQ(first["banner"], "Winter Cup");  // the first the rank admits, not the first listed
    ASSERT_EQ(first["events"].size(), 3u);
    const nlohmann::json& cup = first["events"][1];
    EXPECT_EQ(cup["name"], "cup");
    EXPECT_EQ(cup["difficulty"], "Hard");
    EXPECT_EQ(cup["eligible"], true);
    EXPECT_EQ(cup["secondsLeft"], 7200);
    EXPECT_EQ(cup["countdown"], "1h 59m 59s");
    EXPECT_EQ(cup["trackPath"], "");
    EXPECT_EQ(first["events"][0]["eligible"], false);
    EXPECT_EQ(first["events"][2]["over"], true);
    EXPECT_TRUE(first["events"][2]["countdown"].is_null());
    std::vector<std::string> skipped;
    for (const auto& s : first["skipped"]) skipped.push_back(s["name"]);
    EXPECT_EQ(skipped, (std::vector<std::string>{"../secret", "bad", "gone"}));
    EXPECT_EQ(first["announced"], nlohmann::json::array({"autumn"}));
    for (const std::string& asked : server.requested())
      EXPECT_EQ(asked.find(".."), std::string::npos) << asked;

    // Announced once per device.
    EXPECT_EQ(listEvents({}, dataDir)["announced"], nlohmann::json::array());
  }
  // The server is gone: the last good feed, marked stale.
  const nlohmann::json offline = listEvents({}, dataDir);
  EXPECT_EQ(offline["source"], "cache");
  EXPECT_EQ(offline["stale"], true);
  EXPECT_EQ(offline["events"].size(), 3u);
  EXPECT_EQ(offline["banner"], "Winter Cup");

  platform::test::TempFolder empty;
  listEvents({"--url", url}, (empty / "data").string(), 2);
  listEvents({"--url", "file:///etc/"}, (empty / "data").string(), 2);
}

// --events-url stores the address the game's menus download from; one that is no http or https
// address, or names a user, is refused before the start and nothing changes; "" clears it.
TEST(EventsCommand, TheEventsUrlOptionStoresOnlyAnHttpAddress) {
  platform::test::TempFolder folder;
  const std::string dataDir = (folder / "data").string();
  const auto stored = [&dataDir] {
    return platform::Preferences(platform::DataFolders::resolve(dataDir).preferencesFile())
        .getString("tournamentServer");
  };
  struct Case {
    std::string url;
    int exit;
    std::string stored;
  };
  const Case cases[] = {{"http://127.0.0.1:9/events", 0, "http://127.0.0.1:9/events/"},
                        {"file:///etc/", 2, "http://127.0.0.1:9/events/"},
                        {"https://player:secret@example.org/", 2, "http://127.0.0.1:9/events/"},
                        {"https://example.org/cups/", 0, "https://example.org/cups/"},
                        {"", 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<std::string> args{"downbeat", "--headless", "--frames",     "0",  "--data-dir", dataDir,
                                  "--scene",  "MainMenu",   "--events-url", c.url};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    EXPECT_EQ(runCommandLine(static_cast<int>(argv.size()), argv.data()), c.exit);
    const std::string errors = testing::internal::GetCapturedStderr();
    if (c.exit != 0) {
      EXPECT_NE(errors.find("--events-url"), std::string::npos) << errors;
    }
    EXPECT_EQ(stored(), c.stored);
  }
}

}  // namespace
}  // namespace dojo::app
