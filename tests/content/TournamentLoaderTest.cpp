// The main menu's tournament loader against a local event server: the banner for the first event
// the rank admits and its countdown at a fixed server time, a download again while no event was
// eligible and none once one was, the tournament screen opened whenever events are held, and the
// award rows of finished events.
#include "content/TournamentLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "content/TournamentList.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Preferences.h"
#include "platform/web/OnlineService.h"
#include "platform/xml/Xml.h"
#include "session/ExperienceStore.h"
#include "session/SceneNames.h"
#include "support/HttpTestServer.h"
#include "support/TempFolder.h"

namespace dojo::content {
namespace {

// 2024-12-31 16:00 UTC.
constexpr std::int64_t kNow = 1735660800;

std::string levelSet(const std::string& name) {
  return platform::AtomicFile::readText(std::filesystem::path(DOJO_SOURCE_DATA_DIR) / "LevelSets" / name)
      .value();
}

// Leaves maxRank at its default, so minRank alone decides in these tests whether an event admits
// the player.
TournamentInfo infoOf(const std::string& eventName, int minRank, const std::string& endTime) {
  TournamentInfo info;
  info.eventName = eventName;
  info.songName = eventName + " Song";
  info.bpm = 128;
  info.trackLength = 183.25f;
  info.leaderboardName = eventName + " board";
  info.endTime = endTime;
  info.minRank = minRank;
  info.badgeFirst = "gold";
  info.badgeSecond = "silver";
  info.badgeThird = "bronze";
  return info;
}

// Everything a loader works with, on one scene. The members depend on their order: preferences
// needs the folder, and the engine comes after run, service and preferences, so it is destroyed
// before the objects its loaders use.
struct LoaderRig {
  platform::test::TempFolder folder;
  test::HttpTestServer server;
  platform::Preferences preferences{folder / "preferences.sqlite"};
  platform::OnlineService service;
  TournamentRun run;
  platform::Engine engine;
  int tournamentScreens = 0;

  LoaderRig() {
    // The server is local and its clock is pinned to kNow, which makes the countdown texts below
    // predictable down to the second.
    service.setBaseUrl(server.url("/"));
    service.fixTime(kNow);
    // Stands in for the real screen: entering the scene only raises the counter.
    engine.scenes().registerScene(std::string(session::SceneNames::tournamentMenu),
                                  {[this](platform::Scene&) { ++tournamentScreens; }});
  }

  // Publishes the events under the names event0, event1 and so on. For each listed name the loader
  // asks for three files, the enemy set, the chunk set and the info. Calling it again puts new
  // answers on the same addresses, which is how a test changes the events between two menu starts.
  void serve(const std::vector<TournamentInfo>& infos) {
    TournamentList list;
    for (std::size_t i = 0; i < infos.size(); ++i) {
      const std::string name = "event" + std::to_string(i);
      list.names.push_back(name);
      server.route("/" + name + "_enemy_set.xml", {200, levelSet("level1_enemy.xml"), {}, 0});
      server.route("/" + name + "_chunk_set.xml", {200, levelSet("level1_chunk.xml"), {}, 0});
      server.route("/" + name + "_info.xml", {200, platform::toXml(infos[i]), {}, 0});
    }
    server.route("/tournaments.xml", {200, platform::toXml(list), {}, 0});
  }

  // A menu start: a fresh loader on the active scene, run until its download has ended. No game
  // time passes meanwhile, so countdowns show their first tick.
  TournamentLoader& startMenu() {
    platform::Object& object = engine.scenes().activeScene().createObject("TournamentLoader");
    auto& loader = object.addComponent<TournamentLoader>(run, service, preferences, folder / "tournaments");
    // The angle brackets mark a text as looked up by key, so an expectation such as
    // "<tournament_event_over>" also proves which key was used.
    loader.localize = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    loader.showMessage = [this](const std::string& text) { messages.push_back(text); };
    // At least two frames run, since a download need not be under way after the first, and a
    // loader that has not begun would look finished. The cap of 5000 frames with a pause of 1 ms
    // each turns a stuck download into a failed check instead of an endless loop.
    for (int frame = 0; frame < 5000 && (frame < 2 || loader.downloading()); ++frame) {
      engine.runFrame(0);
      if (loader.downloading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(loader.downloading());
    return loader;
  }

  // Only a download asks for the list, so this count tells a fresh download from a banner redrawn
  // out of memory.
  int listRequests() const {
    const auto asked = server.requested();
    return static_cast<int>(std::count(asked.begin(), asked.end(), "/tournaments.xml"));
  }

  std::vector<std::string> messages;
};

// Pro League comes first but needs rank 5, which the player of a fresh rig does not have. Winter
// Cup and Open Cup both admit the player, and the earlier in the list wins. The refused event is
// still held in the run.
TEST(TournamentLoader, BannerShowsTheFirstEventTheRankAdmitsAndCountsDown) {
  LoaderRig rig;
  rig.serve({infoOf("Pro League", 5, "31/12/2024 18:00"), infoOf("Winter Cup", 0, "31/12/2024 18:00"),
             infoOf("Open Cup", 0, "31/12/2024 18:00")});
  TournamentLoader& loader = rig.startMenu();
  ASSERT_EQ(rig.run.tournaments.size(), 3u);
  EXPECT_TRUE(rig.run.tournamentsLoaded);
  EXPECT_TRUE(loader.banner.shown);
  EXPECT_EQ(loader.banner.eventName, "Winter Cup");
  EXPECT_EQ(loader.banner.badgePicture, "Badges/gold");
  EXPECT_FALSE(loader.banner.offlineSince);
  // Ticked at once when shown, then once per second.
  EXPECT_EQ(loader.banner.countdown, "1h 59m 59s");
  // 18:00 is 7200 seconds after the fixed time, so the first tick shows 7199. These 59 frames add
  // up to just under a second and must not change the text.
  for (int frame = 0; frame < 59; ++frame) rig.engine.runFrame(1.0 / 60);
  EXPECT_EQ(loader.banner.countdown, "1h 59m 59s");
  // One frame more would complete the second only if the sum of sixtieths came out exactly; the
  // second frame puts it clearly past.
  rig.engine.runFrame(1.0 / 60);
  rig.engine.runFrame(1.0 / 60);
  EXPECT_EQ(loader.banner.countdown, "1h 59m 58s");
  EXPECT_TRUE(loader.banner.countdownFramed);
}

TEST(TournamentLoader, TheBannerCountdownAtAFixedServerTime) {
  struct Case {
    const char* endTime;
    const char* shown;
    bool framed;
  };
  // One day, one hour and one minute are 90060 seconds, shown as 90059. The fourth case ends
  // exactly at the fixed time and is already over. The hour 25 cannot be parsed, and such an event
  // is treated as over too. The frame around the countdown is dropped in these cases.
  const Case cases[] = {{"01/01/2025 16:00", "23h 59m 59s", true},
                        {"01/01/2025 17:01", "1d 1h 0m 59s", true},
                        {"31/12/2024 16:01", "0m 59s", true},
                        {"31/12/2024 16:00", "<tournament_event_over>", false},
                        {"30/12/2024 10:00", "<tournament_event_over>", false},
                        {"31/12/2024 25:00", "<tournament_event_over>", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endTime);
    // A rig of its own for each case, because a run that has had an eligible event would not
    // download the next one.
    LoaderRig rig;
    rig.serve({infoOf("Cup", 0, c.endTime)});
    const TournamentLoader& loader = rig.startMenu();
    ASSERT_TRUE(loader.banner.shown);
    EXPECT_EQ(loader.banner.countdown, c.shown);
    EXPECT_EQ(loader.banner.countdownFramed, c.framed);
  }
}

// tournamentsLoaded is set only when an event admits the player. Until then each menu start asks
// the server again, so a new event is noticed without restarting the game.
TEST(TournamentLoader, DownloadsAgainUntilAnEventIsEligibleThenRedrawsFromMemory) {
  LoaderRig rig;
  rig.serve({infoOf("Pro League", 5, "31/12/2024 18:00")});
  EXPECT_FALSE(rig.startMenu().banner.shown);
  EXPECT_FALSE(rig.run.tournamentsLoaded);
  rig.startMenu();
  EXPECT_EQ(rig.listRequests(), 2);

  rig.serve({infoOf("Winter Cup", 0, "31/12/2024 18:00")});
  rig.startMenu();
  EXPECT_TRUE(rig.run.tournamentsLoaded);
  EXPECT_EQ(rig.listRequests(), 3);
  // The fourth start leaves the count at 3, yet the new loader shows the banner: its data came
  // from the run, which outlives the single loader.
  const TournamentLoader& again = rig.startMenu();
  EXPECT_EQ(rig.listRequests(), 3);
  EXPECT_EQ(again.banner.eventName, "Winter Cup");
  EXPECT_TRUE(again.banner.shown);
}

// Opening depends on whether events are held and not on whether one is eligible. With none held,
// here because the server answers 500, a message appears and the scene stays.
TEST(TournamentLoader, OpensTheTournamentScreenWheneverEventsAreHeld) {
  LoaderRig rig;
  rig.server.route("/tournaments.xml", {500, "down", {}, 0});
  TournamentLoader& none = rig.startMenu();
  none.openTournaments();
  EXPECT_EQ(rig.tournamentScreens, 0);
  EXPECT_EQ(rig.messages, std::vector<std::string>{"<tournament_no_events>"});

  // Only events the rank does not admit: the list still opens (nothing is selected there).
  rig.serve({infoOf("Pro League", 5, "31/12/2024 18:00")});
  TournamentLoader& held = rig.startMenu();
  held.openTournaments();
  // Gives the scene change a frame to take place before the counter is read.
  rig.engine.runFrame(1.0 / 60);
  EXPECT_EQ(rig.tournamentScreens, 1);
}

TEST(TournamentLoader, LeavingTheMenuMidDownloadCancelsIt) {
  LoaderRig rig;
  // The 30 in place of the usual 0 holds the answer back, so the transfer is still running after
  // the three frames below.
  rig.server.route("/tournaments.xml", {200, "<TournamentList/>", {}, 30});
  platform::Object& object = rig.engine.scenes().activeScene().createObject("TournamentLoader");
  auto& loader =
      object.addComponent<TournamentLoader>(rig.run, rig.service, rig.preferences, rig.folder / "t");
  for (int frame = 0; frame < 3; ++frame) rig.engine.runFrame(1.0 / 60);
  ASSERT_TRUE(loader.downloading());
  const auto left = std::chrono::steady_clock::now();
  object.destroy();
  // These frames let the engine carry out the destruction, and the time they take is part of the
  // measurement.
  for (int frame = 0; frame < 3; ++frame) rig.engine.runFrame(1.0 / 60);
  // Dropping the transfer never waits for the stalled server.
  EXPECT_LT(std::chrono::steady_clock::now() - left, std::chrono::seconds(5));
  // A cancelled download leaves the run untouched, so the next menu start will download from
  // scratch.
  EXPECT_TRUE(rig.run.tournaments.empty());
  EXPECT_FALSE(rig.run.tournamentsLoaded);
}

// Covers two things: the badge that belongs to a place, worked out by awardRowFor, and the
// experience that the loader's awardRow adds on top.
TEST(TournamentLoader, AwardRowsGiveTheBadgeOfThePlaceAndItsExperienceOnce) {
  LoaderRig rig;
  rig.run.badges.badges = {
      {"gold", "Badges/gold", 500}, {"silver", "Badges/silver", 200}, {"bronze", "Badges/bronze", 50}};
  TournamentLoader& loader = rig.startMenu();
  struct Case {
    int rank;
    bool shown;
    const char* badge;  // null: no badge on the row
  };
  // First place earns gold, places 2 to 10 silver and 11 to 100 bronze. Place 101 and place 0 give
  // a hidden row, whose rank then reads 0.
  const Case cases[] = {{1, true, "gold"},    {2, true, "silver"},   {10, true, "silver"},
                        {11, true, "bronze"}, {100, true, "bronze"}, {101, false, nullptr},
                        {0, false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    const AwardRow row = awardRowFor(infoOf("Autumn Cup", 0, ""), c.rank, rig.run.badges);
    EXPECT_EQ(row.shown, c.shown);
    EXPECT_EQ(row.badge.has_value(), c.badge != nullptr);
    if (c.badge != nullptr && row.badge) {
      EXPECT_EQ(row.badge->id, c.badge);
    }
    EXPECT_EQ(row.rank, c.shown ? c.rank : 0);
  }
  // An event may name a badge that the game does not know. The row still appears, only without a
  // picture.
  TournamentInfo unknown = infoOf("Odd Cup", 0, "");
  unknown.badgeFirst = "platinum";
  const AwardRow plain = loader.awardRow(unknown, 1);
  EXPECT_TRUE(plain.shown);
  EXPECT_EQ(plain.eventName, "Odd Cup");
  EXPECT_FALSE(plain.badge);

  session::ExperienceStore experience(rig.preferences);
  // Read after the row above, so only the three calls that follow count. The store shares the
  // rig's preferences and therefore sees what the loader writes.
  const int before = experience.getExp();
  // Asking again for the same event gives nothing more: second place in Autumn Cup adds 200 once
  // and first place in Spring Cup adds 500, which makes 700 from three calls.
  EXPECT_EQ(loader.awardRow(infoOf("Autumn Cup", 0, ""), 2).badge->exp, 200);
  loader.awardRow(infoOf("Autumn Cup", 0, ""), 2);
  loader.awardRow(infoOf("Spring Cup", 0, ""), 1);
  EXPECT_EQ(experience.getExp(), before + 200 + 500);
}

}  // namespace
}  // namespace dojo::content
