// autoplay --event end to end against a local event server: the feed fetched, the event chosen,
// the player's song checked and analysed, the level played to its results and the score entered
// into the event's leaderboard; and what refuses (exit 1) or cannot be had (exit 2).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AutoplayCommand.h"
#include "content/TournamentInfo.h"
#include "content/TournamentList.h"
#include "platform/decoding/SoundFileWriter.h"
#include "platform/storage/AtomicFile.h"
#include "platform/xml/Xml.h"
#include "support/AnalyzerHarness.h"
#include "support/HttpTestServer.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

namespace fs = std::filesystem;

// Passed as --now, so the result does not depend on the day the test runs: an event ending
// 31/12/2024 18:00 is still open, one ending a day earlier is over.
constexpr const char* now = "1735660800";  // 31/12/2024 16:00 UTC

std::string dataFile(const std::string& name) {
  return platform::AtomicFile::readText(fs::path(DOJO_SOURCE_DATA_DIR) / "LevelSets" / name).value();
}

// The names are built from one word: "cup" gives "cup Cup", "cup Song" and "cup_board". The last
// two come back in the results of the run.
content::TournamentInfo infoOf(const std::string& name, int minRank, float length,
                               const std::string& endTime) {
  content::TournamentInfo info;
  info.eventName = name + " Cup";
  info.songName = name + " Song";
  info.bpm = 120;
  info.trackLength = length;
  info.leaderboardName = name + "_board";
  info.endTime = endTime;
  info.arenaName = "Dojo";
  info.difficulty = session::Difficulty::Hard;
  info.minRank = minRank;
  return info;
}

// An event consists of three documents whose paths start with its name. The enemy and chunk sets
// are those of level 1, so that the event has a level that can be played.
void serveEvent(test::HttpTestServer& server, const content::TournamentInfo& info, const std::string& name) {
  server.route("/" + name + "_enemy_set.xml", {200, dataFile("level1_enemy.xml"), {}, 0});
  server.route("/" + name + "_chunk_set.xml", {200, dataFile("level1_chunk.xml"), {}, 0});
  server.route("/" + name + "_info.xml", {200, platform::toXml(info), {}, 0});
}

TEST(TournamentAutoplay, AnEventIsPlayedThroughTheScreenAndItsScoreEntered) {
  platform::test::TempFolder dir;
  // 64 seconds of clicks at 120 beats a minute, the tempo that infoOf gives each event.
  const auto clip = analysis::test::clickClip("clicks", 120, 64, 2);
  const fs::path song = dir / "song.wav";
  platform::writeSoundFile(song, *clip, platform::SoundFileType::Wav16);
  const fs::path shortSong = dir / "short.wav";
  platform::writeSoundFile(shortSong, *analysis::test::clickClip("short", 120, 8, 2),
                           platform::SoundFileType::Wav16);
  // The file exists and has the right extension but holds plain text, so it gets past the check
  // for a missing file and fails on its content.
  const fs::path notAudio = dir / "notes.wav";
  ASSERT_TRUE(platform::AtomicFile::writeText(notAudio, "no sound here"));
  // Taken from the clip itself, so the long song fits the events' length and the 8 second one does
  // not.
  const auto length = static_cast<float>(clip->lengthSeconds());

  test::HttpTestServer server;
  // The other two events differ from the cup in one condition each, the rank or the end time, so a
  // refusal can only come from that.
  serveEvent(server, infoOf("cup", 0, length, "31/12/2024 18:00"), "cup");
  serveEvent(server, infoOf("pros", 5, length, "31/12/2024 18:00"), "pros");
  serveEvent(server, infoOf("old", 0, length, "30/12/2024 18:00"), "old");
  content::TournamentList list;
  list.names = {"cup", "pros", "old"};
  server.route("/tournaments.xml", {200, platform::toXml(list), {}, 0});
  const std::string dataDir = (dir / "data").string();

  // A fresh data folder knows no server until --url stores one.
  EXPECT_EQ(runAutoplayCommand({"autoplay", "--event", "cup", "--song", song.string(), "--data-dir", dataDir})
                .exitCode,
            2);
  // This run has to come before the table below: it stores the server's address in the data
  // folder, and the refused runs pass no --url.
  const CommandOutcome played =
      runAutoplayCommand({"autoplay", "--event", "cup", "--song", song.string(), "--url", server.url("/"),
                          "--now", now, "--data-dir", dataDir, "--json"});
  // Stops here on failure, since the output would then not be JSON that can be parsed.
  ASSERT_EQ(played.exitCode, 0) << played.errors;
  const nlohmann::json run = nlohmann::json::parse(played.output);
  EXPECT_EQ(run["victory"], true);
  EXPECT_EQ(run["event"], "cup");
  EXPECT_EQ(run["leaderboardName"], "cup_board");
  EXPECT_EQ(run["submitted"], true);
  // The length is shown in minutes and seconds: 64 seconds become 1:04.
  EXPECT_EQ(run["detail"], "cup Song 1:04 (Hard)");
  EXPECT_EQ(run["bpm"], 120);
  EXPECT_GT(run["score"].get<int>(), 0);

  const struct {
    std::vector<std::string> args;
    int exit;
    const char* says;
  } refused[] = {
      {{"--event", "pros", "--song", song.string()}, 1, "rank"},
      {{"--event", "old", "--song", song.string()}, 1, "over"},
      {{"--event", "cup", "--song", shortSong.string()}, 1, "length"},
      {{"--event", "gone", "--song", song.string()}, 2, "no event \"gone\""},
      {{"--event", "cup", "--song", (dir / "missing.wav").string()}, 2, "does not exist"},
      {{"--event", "cup", "--song", notAudio.string()}, 2, "notes.wav"},
      {{"--event", "cup", "--song", dir.path().string()}, 2, "folder"},
      {{"--event", "cup"}, 2, "--song"},
      {{"--event", "cup", "--song", song.string(), "--difficulty", "Hard"}, 2, "--difficulty"},
  };
  for (const auto& r : refused) {
    // The arguments shared by the rows come first, then the row's own are appended.
    std::vector<std::string> args{"autoplay", "--now", now, "--data-dir", dataDir};
    args.insert(args.end(), r.args.begin(), r.args.end());
    const CommandOutcome outcome = runAutoplayCommand(args);
    // The second argument of a row is its event's name, which tells the rows apart together with
    // the error text.
    EXPECT_EQ(outcome.exitCode, r.exit) << r.args[1] << " " << outcome.errors;
    EXPECT_NE(outcome.errors.find(r.says), std::string::npos) << outcome.errors;
    EXPECT_TRUE(outcome.output.empty()) << outcome.output;
  }
}

}  // namespace
}  // namespace dojo::app
