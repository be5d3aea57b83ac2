/*
 * Drives the tournament screen on a headless engine, from choosing an event through decoding and
 * analysing the player's song to starting the level. Events come from eventOf and texts from
 * configOf, and ScreenRig puts them on a scene with a real sound file and a fixed clock. Choosing
 * a song only begins the work: settle has to run frames until the phase leaves Decoding and
 * Analysing, and only then do the results hold. The rig records level starts instead of performing
 * them, while startTournamentLevel is tested separately against a session. Small helpers for track
 * lengths and list entries have tests of their own.
 */
#include "content/TournamentScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "analysis/RhythmAnalyzer.h"
#include "content/TournamentLevelStart.h"
#include "content/TournamentRun.h"
#include "platform/decoding/SoundFileWriter.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/AtomicFile.h"
#include "platform/web/WebBrowser.h"
#include "session/GameSession.h"
#include "session/LevelSets.h"
#include "support/AnalyzerHarness.h"
#include "support/RunUntil.h"
#include "support/TempFolder.h"

namespace dojo::content {
namespace {

namespace fs = std::filesystem;
using Phase = TournamentScreen::Phase;

constexpr std::int64_t now = 1735660800;  // 31/12/2024 16:00 UTC

// Builds an event as a finished download would leave it, with parsed enemy and chunk sets. A
// length of 0 is a marker for ScreenRig, which replaces it with the real length of its song.
TournamentRecord eventOf(const std::string& name, int minRank, int maxRank, float length,
                         const std::string& endTime = "31/12/2024 18:00") {
  const fs::path sets = fs::path(DOJO_SOURCE_DATA_DIR) / "LevelSets";
  TournamentRecord record;
  record.name = name;
  record.info.eventName = name + " Cup";
  record.info.songName = name + " Song";
  record.info.bpm = 120;
  record.info.trackLength = length;
  record.info.leaderboardName = name + "_board";
  record.info.endTime = endTime;
  record.info.infoUrl = "https://example.org/" + name;
  record.info.arenaName = "Dojo";
  record.info.difficulty = session::Difficulty::Hard;
  record.info.minRank = minRank;
  record.info.maxRank = maxRank;
  // badgeSecond is left unset on purpose: the screen has to hide the second badge and still show
  // the third in its own place.
  record.info.badgeFirst = "gold";
  record.info.badgeThird = "bronze";
  record.enemySet =
      session::parseEnemySet(platform::AtomicFile::readText(sets / "level1_enemy.xml").value()).value();
  record.chunkSet =
      session::parseChunkSet(platform::AtomicFile::readText(sets / "level1_chunk.xml").value()).value();
  return record;
}

TournamentScreenConfig configOf() {
  TournamentScreenConfig config;
  TournamentTexts& t = config.texts;
  // Short texts that differ from each other, so a check on a message shows which rule spoke.
  // "over" belongs to the selected event's countdown and "event is over" to the list entries. The
  // names in braces are filled in by the screen.
  t = {"low",
       "high",
       "wrong",
       "{name}: {reason}",
       "over",
       "event is over",
       "BPM",
       "exp: {exp}",
       "rank {min}+",
       "rank {min}-{max}",
       "refused: {reason}",
       "link: {reason}"};
  config.pictures = {"pic/a", "pic/b"};
  config.badges = {{"gold", "badge/gold", 50}, {"bronze", "badge/bronze", 10}};
  return config;
}

// The screen on a headless scene, with the run's events and a song of a known length.
struct ScreenRig {
  platform::test::TempFolder folder;
  platform::Engine engine;
  TournamentRun run;
  // Refers to a component on the engine's scene, which is why the engine has to be declared, and
  // so constructed, before it.
  session::GameSession& game;
  TournamentScreen* screen = nullptr;
  std::vector<std::string> started;  // the events a level started with
  fs::path song;
  double songSeconds = 0;

  ScreenRig(std::vector<TournamentRecord> events, int rank)
      : game(engine.scenes().activeScene().createObject("GameSession").addComponent<session::GameSession>()) {
    song = folder / "song.wav";
    const auto clip = analysis::test::clickClip("clicks", 120, 6, 2);
    platform::writeSoundFile(song, *clip, platform::SoundFileType::Wav16);
    songSeconds = clip->lengthSeconds();
    // Events given a length of 0 now fit the song on disk, and others keep theirs. An event of 200
    // seconds is thus sure to refuse the 6 second song.
    for (TournamentRecord& e : events)
      if (e.info.trackLength == 0) e.info.trackLength = static_cast<float>(songSeconds);
    run.tournaments = std::move(events);
    platform::Object& object = engine.scenes().activeScene().createObject("TournamentScreen");
    // The analyser is set up on the same object before the screen joins it. Its cache lies in the
    // temporary folder, so no result of an earlier test run can be picked up.
    auto& analyzer = object.addComponent<analysis::RhythmAnalyzer>();
    analyzer.setPrecalculate(true);
    analyzer.setCacheFolder(folder / "cache");
    screen = &object.addComponent<TournamentScreen>(
        configOf(), run, rank, [] { return now; }, folder / "scratch");
    // Notes the event and reports success, since an empty Status stands for no error. playEvent
    // can so be followed up to the hand-over without loading a level.
    screen->startLevel = [this](const TournamentRecord& record) -> platform::Status {
      started.push_back(record.name);
      return {};
    };
    // One frame lets the screen start, so tests find its entries and selection in place.
    frame();
  }
  void frame() { engine.runFrame(1.0 / 30.0); }
  // Returns false if the work does not end in time. It stops for failure as well as success, so
  // callers still have to look at the phase or the popup.
  bool settle() {
    return dojo::test::runFramesUntil(
        [this] { frame(); },
        [this] { return screen->phase != Phase::Decoding && screen->phase != Phase::Analysing; });
  }
};

TEST(TournamentScreen, TrackLengthsAgreeToThreeDecimalsHalvesToEven) {
  const struct {
    double length, expected;
    bool match;
  } cases[] = {
      {183.2494, 183.2496, false},  // 183.249 and 183.250
      {183.2491, 183.2494, true},  {183.0, 183.0, true}, {183.0, 183.001, false},
      {183.0, -1, false},          {-1, -1, false},      {0.0625, 0.062, true},  // 62.5 to even: 62
      {0.0635, 0.064, true},                                                     // 63.5 to even: 64
  };
  for (const auto& c : cases)
    EXPECT_EQ(trackLengthsMatch(c.length, c.expected), c.match) << c.length << " vs " << c.expected;
}

// The picture is drawn from the screen's own list, and the one named in the server's info is
// ignored. Without own pictures there is none.
TEST(TournamentScreen, ListEntriesShowTheirWindowCountdownAndAPictureOfTheScreensOwn) {
  TournamentInfo info = eventOf("a", 3, 0, 100).info;
  info.secondImage = "pic/server";
  const TournamentTexts texts = configOf().texts;
  const std::vector<std::string> pictures{"pic/a", "pic/b", "pic/c"};
  std::set<std::string> seen;
  // The fixed seed makes the draws repeatable. Sixty draws from three pictures leave practically
  // no chance of missing one, so the set comparison below is sound.
  platform::Random random(7);
  for (int i = 0; i < 60; ++i) {
    const TournamentListEntry entry = TournamentListEntry::setUp(0, info, pictures, 7200, texts, random);
    EXPECT_NE(entry.secondImage, info.secondImage);
    seen.insert(entry.secondImage);
  }
  EXPECT_EQ(seen, std::set<std::string>(pictures.begin(), pictures.end()));
  EXPECT_EQ(TournamentListEntry::setUp(0, info, {}, 7200, texts, random).secondImage, "");

  // The window reads "3+" when maxRank is 0 or negative. The countdown shows the first tick, so 61
  // seconds appear as "1m 0s", and both 0 and an unreadable end time give the text for a finished
  // event.
  const struct {
    int minRank, maxRank;
    std::optional<std::int64_t> left;
    const char *rank, *countdown;
  } cases[] = {
      {3, 0, 7200, "rank 3+", "1h 59m 59s"},
      {3, 9, 61, "rank 3-9", "1m 0s"},
      {3, -1, 0, "rank 3+", "event is over"},
      {1, 2, std::nullopt, "rank 1-2", "event is over"},  // an end time that cannot be read
  };
  for (const auto& c : cases) {
    info.minRank = c.minRank;
    info.maxRank = c.maxRank;
    const TournamentListEntry entry = TournamentListEntry::setUp(0, info, pictures, c.left, texts, random);
    EXPECT_EQ(entry.rankText, c.rank);
    EXPECT_EQ(entry.countdownText, c.countdown);
  }
}

// One session is used for all the arenas, so each start has to overwrite what the one before left
// behind.
TEST(TournamentScreen, StartingAnEventLevelHandsTheSessionTheEvent) {
  platform::Engine engine;
  auto& game = engine.scenes().activeScene().createObject("GameSession").addComponent<session::GameSession>();
  // Leftovers of an earlier level. The title and difficulty must be replaced by those of the
  // event, and the reward must fall back to 0.
  game.trackTitle = "an earlier track";
  game.expReward = 40;
  game.difficulty = session::Difficulty::Practice;
  // A bare name gets the "Arenas/" prefix and a name that already has it is kept. A path leading
  // upwards is not passed on, yet the level still starts.
  const struct {
    const char *arena, *staged;
  } arenas[] = {{"Dojo", "Arenas/Dojo"}, {"Arenas/Rooftop", "Arenas/Rooftop"}, {"../../etc/passwd", ""}};
  for (const auto& a : arenas) {
    TournamentRecord record = eventOf("spring", 0, 0, 100);
    record.info.arenaName = a.arena;
    ASSERT_TRUE(startTournamentLevel(game, record, nullptr));
    EXPECT_TRUE(game.isCustomTrack && game.isTournament && !game.isReplay);
    EXPECT_EQ(game.enemySet, record.enemySet);
    EXPECT_EQ(game.chunkSet, record.chunkSet);
    EXPECT_EQ(game.track.bpm, 120);
    EXPECT_EQ(game.levelName, "spring Song");
    EXPECT_EQ(game.trackTitle, "spring Song");
    EXPECT_EQ(game.leaderboardName, "spring_board");
    EXPECT_EQ(game.difficulty, session::Difficulty::Hard);
    EXPECT_EQ(game.arenaName, a.staged);
    EXPECT_EQ(game.expReward, 0);
    EXPECT_EQ(game.startedFrom, "TournamentMenu");
  }
  TournamentRecord broken = eventOf("broken", 0, 0, 100);
  // Without mob levels the enemy set is unusable and the start is refused. The session's set is
  // cleared first, so finding it still empty shows that the refusal came before anything was
  // handed over.
  broken.enemySet.mobLevels.clear();
  game.enemySet.reset();
  EXPECT_FALSE(startTournamentLevel(game, broken, nullptr));
  EXPECT_FALSE(game.enemySet);
}

// With rank 2, "pros" needs at least 5 and "young" allows at most 1, so the middle event is the
// first that fits and is selected when the screen starts.
TEST(TournamentScreen, TheFirstEventTheRankAdmitsIsSelectedOthersRefusedWithoutChange) {
  ScreenRig rig({eventOf("pros", 5, 0, 0), eventOf("cup", 1, 3, 0), eventOf("young", 0, 1, 0)}, 2);
  ASSERT_EQ(rig.screen->entries.size(), 3u);
  ASSERT_EQ(rig.screen->selected, 1u);
  EXPECT_EQ(rig.screen->songTitle, "cup Song");
  EXPECT_EQ(rig.screen->bpmText, "120 BPM");
  EXPECT_EQ(rig.screen->countdownText, "1h 59m 59s");
  EXPECT_TRUE(rig.screen->songNeeded && !rig.screen->songReady);
  EXPECT_EQ(rig.screen->badges[0].image, "badge/gold");
  EXPECT_EQ(rig.screen->badges[0].expText, "exp: 50");
  EXPECT_FALSE(rig.screen->badges[1].shown);
  EXPECT_EQ(rig.screen->badges[2].expText, "exp: 10");

  const struct {
    std::size_t index;
    const char* message;
  } refused[] = {{0, "low"}, {2, "high"}};
  for (const auto& r : refused) {
    // Closed before each attempt, so a popup seen afterwards belongs to this refusal.
    rig.screen->popup.close();
    EXPECT_FALSE(rig.screen->selectEvent(r.index));
    EXPECT_TRUE(rig.screen->popup.shown);
    EXPECT_EQ(rig.screen->popup.text, r.message);
    // The selection is kept twice, on the screen and in the run, and a refusal must change
    // neither.
    EXPECT_EQ(rig.screen->selected, 1u);
    EXPECT_EQ(rig.run.selected, 1u);
    EXPECT_EQ(rig.screen->songTitle, "cup Song");
  }

  // Rank 3 falls between the two windows. The entries are listed all the same, but nothing is
  // selected, no song is asked for and no popup appears.
  ScreenRig nobody({eventOf("pros", 5, 0, 0), eventOf("young", 0, 1, 0)}, 3);
  EXPECT_EQ(nobody.screen->entries.size(), 2u);
  EXPECT_FALSE(nobody.screen->selected);
  EXPECT_FALSE(nobody.screen->songNeeded || nobody.screen->songReady || nobody.screen->popup.shown);
  EXPECT_FALSE(nobody.screen->playEvent());
}

// The song is accepted only if its length matches that of the selected event. "cup" takes the
// length of the rig's song, while "other" wants 200 seconds.
TEST(TournamentScreen, OnlyTheEventsOwnSongIsAnalysedAndPlayed) {
  ScreenRig rig({eventOf("cup", 0, 0, 0), eventOf("other", 0, 0, 200)}, 1);
  rig.screen->selectEvent(1);
  const fs::path notAudio = rig.folder / "notes.mp3";
  std::ofstream(notAudio) << "not music";
  // Where popup is null the reason depends on the decoder, so only its form is checked. The exit
  // value separates a song of the wrong length, 1, from a file that cannot be read as sound, 2.
  const struct {
    fs::path file;
    const char* popup;
    int exit;
  } bad[] = {
      {rig.song, "wrong", 1},  // 6 s, the event wants 200 s
      {notAudio, nullptr, 2},
      {rig.folder.path(), nullptr, 2},
      {rig.folder / "missing.wav", nullptr, 2},
  };
  for (const auto& b : bad) {
    rig.screen->popup.close();
    (void)rig.screen->chooseSongFile(b.file.string());
    ASSERT_TRUE(rig.settle());
    EXPECT_TRUE(rig.screen->popup.shown) << b.file;
    EXPECT_EQ(rig.screen->failureExit, b.exit) << b.file;
    const std::string& text = rig.screen->popup.text;
    if (b.popup != nullptr) {
      EXPECT_EQ(text, b.popup);
    } else {  // the file named once, then why
      // The texts follow "{name}: {reason}". Finding the path at the same place from the front and
      // from the back proves that the reason does not repeat it.
      const std::size_t named = text.find(b.file.string() + ": ");
      EXPECT_NE(named, std::string::npos) << text;
      EXPECT_EQ(named, text.rfind(b.file.string())) << text;
    }
    // A refused file leaves no trace: the event has no path, the session has no clip, and the
    // screen is ready for another choice.
    EXPECT_EQ(rig.run.tournaments[1].info.trackPath, "") << b.file;
    EXPECT_TRUE(rig.screen->songNeeded && !rig.screen->songReady);
    EXPECT_EQ(rig.screen->phase, Phase::Idle);
    EXPECT_FALSE(rig.game.track.clip);
  }
  EXPECT_FALSE(rig.screen->playEvent());
  EXPECT_TRUE(rig.started.empty());

  rig.screen->popup.close();
  // The same file that was wrong for the other event now fits, because the length is compared with
  // the event selected at the time.
  ASSERT_TRUE(rig.screen->selectEvent(0));
  ASSERT_TRUE(rig.screen->chooseSongFile(rig.song.string()));
  ASSERT_TRUE(rig.settle());
  EXPECT_FALSE(rig.screen->popup.shown) << rig.screen->popup.text;
  EXPECT_EQ(rig.screen->phase, Phase::Ready);
  // The path is recorded only now, after the analysis has succeeded, and comes from the player's
  // own choice.
  EXPECT_EQ(rig.run.tournaments[0].info.trackPath, rig.song.string());
  EXPECT_TRUE(rig.screen->songReady && !rig.screen->songNeeded && !rig.screen->loading);
  ASSERT_TRUE(rig.game.track.clip && rig.game.track.analysis);
  EXPECT_TRUE(fs::is_regular_file(rig.screen->cover));
  EXPECT_TRUE(rig.screen->playEvent());
  EXPECT_EQ(rig.started, std::vector<std::string>{"cup"});

  // A wrong file afterwards leaves the prepared song as it was.
  (void)rig.screen->chooseSongFile(notAudio.string());
  ASSERT_TRUE(rig.settle());
  EXPECT_TRUE(rig.screen->popup.shown);
  // The failed attempt raises its popup but does not touch the accepted path, so the event can
  // still be played.
  EXPECT_EQ(rig.run.tournaments[0].info.trackPath, rig.song.string());
  EXPECT_TRUE(rig.screen->canPlay());
}

// The first event has ended and the second has a date that does not exist. Both can still be
// selected, but both count as over.
TEST(TournamentScreen, AnOverEventCannotStartAndItsLinkOpensOnlyWebPages) {
  ScreenRig rig({eventOf("old", 0, 0, 0, "30/12/2024 18:00"), eventOf("bad", 0, 0, 0, "31/02/2024 10:00")},
                1);
  // In headless mode the browser records addresses instead of opening them. The record is shared
  // by the whole process, so it is cleared here and again at the end.
  platform::WebBrowser::setHeadless(true);
  platform::WebBrowser::clearRecorded();
  for (std::size_t i : {0u, 1u}) {
    ASSERT_TRUE(rig.screen->selectEvent(i));
    EXPECT_TRUE(rig.screen->over);
    EXPECT_EQ(rig.screen->countdownText, "over");
    ASSERT_TRUE(rig.screen->chooseSongFile(rig.song.string()));
    ASSERT_TRUE(rig.settle());
    // The song is accepted and the phase reaches Ready even for a finished event. What stops the
    // level is the end time alone, checked apart from the song.
    EXPECT_EQ(rig.screen->phase, Phase::Ready);
    EXPECT_FALSE(rig.screen->canPlay());
    EXPECT_FALSE(rig.screen->playEvent());
  }
  EXPECT_TRUE(rig.started.empty());

  const struct {
    const char* url;
    bool opened;
  } links[] = {
      {"https://example.org/old", true}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false}};
  for (const auto& l : links) {
    // The loop above ended with event 1 selected, and the link is taken from that event in the run
    // at the moment of the call, so changing it here is enough.
    rig.run.tournaments[1].info.infoUrl = l.url;
    EXPECT_EQ(static_cast<bool>(rig.screen->openEventLink()), l.opened) << l.url;
  }
  // Refused links must not reach the browser at all, so the web page is the only address recorded.
  EXPECT_EQ(platform::WebBrowser::recorded(), std::vector<std::string>{"https://example.org/old"});
  platform::WebBrowser::clearRecorded();
}

}  // namespace
}  // namespace dojo::content
