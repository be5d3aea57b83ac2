/*
 * Opens a LevelSelectScreen over three made-up levels with a chosen amount of experience, and
 * checks which levels unlock, what a selection writes to the session, and how leaderboards and
 * replays are listed. ScreenRig stands in for the view: its callbacks hold the shown difficulty
 * and note whether a leaderboard panel was asked for. Tests must let more than a second of frames
 * pass between selections, as the screen ignores a second one that comes sooner. The levels name
 * set files that do not exist, so a level start can be checked up to its refusal.
 */
#include "content/LevelSelectScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ReplayStore.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "session/GameSession.h"
#include "session/LocalLeaderboard.h"
#include "session/Rank.h"
#include "support/TempFolder.h"

namespace dojo::content {
namespace {

using session::Difficulty;

constexpr double frame = 1.0 / 60;

std::vector<session::CatalogLevel> threeLevels() {
  std::vector<session::CatalogLevel> levels;
  for (int n = 1; n <= 3; ++n) {
    session::CatalogLevel level;
    level.number = n;
    level.levelName = "Level" + std::to_string(n);
    level.title = "Title " + std::to_string(n);
    // Level 2 is the odd one out: without a leaderboard name it gets no panel, and it gives level
    // 1 an empty next-level key.
    level.leaderboardName = n == 2 ? "" : "Board_" + std::to_string(n);
    level.requiredRank = (n - 1) * 2;  // 0, 2, 4
    level.enemySetFile = "missing_enemy.xml";
    level.enemySetFileHard = "missing_hard_enemy.xml";
    level.chunkSetFile = "missing_chunk.xml";
    levels.push_back(level);
  }
  return levels;
}

// A scene with the game session and the screen, opened with `exp` experience.
struct ScreenRig {
  // before runs once the session exists but ahead of the screen, so a test can leave the session
  // as a played level would.
  explicit ScreenRig(int exp, std::function<void(session::GameSession&)> before = {}) {
    platform::Scene& scene = engine.scenes().activeScene();
    game = &scene.createObject("GameSession").addComponent<session::GameSession>();
    game->resources = &resources;
    if (before) before(*game);
    platform::Object& object = scene.createObject("LevelSelect");
    // Inactive while the component is added and its callbacks are set, so the screen does not
    // start before they are in place. Activating the object below lets it begin.
    object.setActive(false);
    screen = &object.addComponent<LevelSelectScreen>(preferences, folder.path(), threeLevels());
    screen->experience = [exp] { return exp; };
    screen->view.difficulty = [this] { return shownDifficulty; };
    screen->view.setDifficulty = [this](Difficulty d) { shownDifficulty = d; };
    // An empty optional means that no panel is shown, while a present but empty list means a panel
    // without rows.
    screen->view.showLeaderboard = [this](const auto& places) {
      ++leaderboardShown;
      panelShown = places.has_value();
    };
    object.setActive(true);
    run(0.4);  // the first selection and the difficulty
  }

  // Runs whole frames until at least the given time has passed, so run(1.1) is sure to get beyond
  // the one-second limit on selections.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += frame) engine.runFrame(frame);
  }

  // resources and preferences are built from this folder's path, so it has to be declared before
  // them. It is also destroyed after them.
  platform::test::TempFolder folder;
  platform::Resources resources{{folder.path()}};
  platform::Preferences preferences{folder.path() / "preferences.db"};
  platform::Engine engine;
  session::GameSession* game = nullptr;
  LevelSelectScreen* screen = nullptr;
  // Plays the part of the difficulty selector, which the screen reads and sets through the view
  // callbacks.
  Difficulty shownDifficulty = Difficulty::Practice;
  int leaderboardShown = 0;
  bool panelShown = false;
};

TEST(LevelSelectScreen, LevelsUnlockByRankAndThePastLastThresholdIsTheTopRank) {
  const int last = session::rankThresholds().back();
  struct Case {
    int exp, rank;
    std::vector<bool> locked;
  };
  // The levels need ranks 0, 2 and 4. With 50 experience the rank is 2, so level 2 opens and level
  // 3 stays locked; 200 gives rank 4 and opens all three. Experience beyond the last threshold
  // must not raise the rank past the top.
  const Case cases[] = {{0, 1, {false, true, true}},
                        {50, 2, {false, false, true}},
                        {200, 4, {false, false, false}},
                        {last, session::topRank, {false, false, false}},
                        {last + 1000, session::topRank, {false, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exp);
    ScreenRig rig(c.exp);
    EXPECT_EQ(rig.screen->rank(), c.rank);
    for (std::size_t i = 0; i < c.locked.size(); ++i) EXPECT_EQ(rig.screen->isLocked(i), c.locked[i]) << i;
    // Opening the screen already made a selection. Without this wait the next one could be refused
    // for coming too soon and not because the level is locked.
    rig.run(1.1);
    EXPECT_EQ(rig.screen->selectLevel(2), !c.locked[2]);
  }
}

TEST(LevelSelectScreen, ReopeningAfterALevelReselectsTheLastPlayedOne) {
  ScreenRig rig(200, [](session::GameSession& game) {
    // Leaves the session as if level 3 had been played: an enemy set is present, and Board_3 is
    // the leaderboard name of that level. The 200 experience keeps it unlocked.
    game.enemySet = session::EnemySet{};
    game.leaderboardName = "Board_3";
    game.difficulty = Difficulty::Hard;
  });
  EXPECT_EQ(rig.screen->selected(), 2u);
  // The rig starts the selector at Practice, so Hard can only have come from the session.
  EXPECT_EQ(rig.shownDifficulty, Difficulty::Hard);
  EXPECT_FALSE(rig.game->isReplay);
}

TEST(LevelSelectScreen, ASecondClickWithinASecondIsIgnoredAndTheNextLevelIsRemembered) {
  ScreenRig rig(200);
  ASSERT_EQ(rig.screen->selected(), 0u);
  EXPECT_EQ(rig.game->nextLevelKey, "");  // level 2 keeps no leaderboard
  rig.run(1.1);
  EXPECT_TRUE(rig.screen->selectLevel(1));
  EXPECT_FALSE(rig.screen->selectLevel(0));  // within the second
  EXPECT_EQ(rig.screen->selected(), 1u);
  EXPECT_EQ(rig.game->levelName, "Level2");
  // The key is the leaderboard name of the level after the selected one: from level 2 that is
  // Board_3.
  EXPECT_EQ(rig.game->nextLevelKey, "Board_3");
  rig.run(1.1);
  EXPECT_TRUE(rig.screen->selectLevel(2));
  EXPECT_EQ(rig.game->nextLevelKey, "");  // the last level unlocks none
}

TEST(LevelSelectScreen, ALevelWithoutALeaderboardNameShowsNoPanelAndABrokenOneShowsEmpty) {
  ScreenRig rig(200);
  // Local scores are filed under the level's name, "Level1", and not under its leaderboard name,
  // "Board_1".
  ASSERT_TRUE(session::storeLocalScore(rig.preferences, "Level1", 30, "ann").ok());
  ASSERT_TRUE(session::storeLocalScore(rig.preferences, "Level1", 90, "bo").ok());
  const std::string broken = "<not a list";
  rig.preferences.setString(session::localLeaderboardKey("Level3"), broken);
  struct Case {
    std::size_t level;
    bool panel;
    std::vector<int> scores;
  };
  // Level 1 lists its scores from the highest down, although 30 was stored first. Level 3 has an
  // unreadable list and shows an empty panel. Level 2 has no leaderboard name and shows none.
  const Case cases[] = {{0, true, {90, 30}}, {2, true, {}}, {1, false, {}}};
  platform::log::startCapture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    rig.run(1.1);
    ASSERT_TRUE(rig.screen->selectLevel(c.level));
    EXPECT_EQ(rig.panelShown, c.panel);
    EXPECT_EQ(rig.screen->leaderboard().has_value(), c.panel);
    std::vector<int> scores;
    if (rig.screen->leaderboard())
      for (const auto& place : *rig.screen->leaderboard()) scores.push_back(place.row.score);
    EXPECT_EQ(scores, c.scores);
  }
  platform::log::stopCapture();
  EXPECT_TRUE(platform::log::capturedContains("The local leaderboard of Level3 cannot be read"));
  // The unreadable text must still be stored as it was: showing the leaderboard does not overwrite
  // it.
  EXPECT_EQ(rig.preferences.getString(session::localLeaderboardKey("Level3")), broken);
}

TEST(LevelSelectScreen, AReplayKeepsItsDifficultyWhateverTheSelectorShows) {
  ScreenRig rig(0);
  ReplayRecord record;
  record.name = "hard run";
  record.levelName = "Level1";
  record.difficulty = Difficulty::Expert;
  ReplayRecord other = record;
  other.name = "of level 2";
  other.levelName = "Level2";
  const ReplayStore store(rig.folder.path());
  ASSERT_TRUE(store.saveReplay(record).ok());
  ASSERT_TRUE(store.saveReplay(other).ok());
  // The replays are read when a screen opens: a second one over the same folder.
  platform::Object& object = rig.engine.scenes().activeScene().createObject("Again");
  auto& screen = object.addComponent<LevelSelectScreen>(rig.preferences, rig.folder.path(), threeLevels());
  // The selector says Normal while the replay was recorded at Expert, so the check at the end can
  // tell which of the two was used.
  screen.view.difficulty = [] { return Difficulty::Normal; };
  rig.run(0.4);
  screen.showTab(3);
  // Two replays were saved, but level 1 is selected and just one of them belongs to it.
  ASSERT_EQ(screen.listedReplays().size(), 1u);
  EXPECT_EQ(screen.listedReplays()[0].name, "hard run");
  EXPECT_FALSE(screen.playChosenReplay().ok());  // nothing chosen yet
  screen.chooseReplay(0);
  // The level sets are not there: the start is refused, but the session took the replay's side.
  platform::log::startCapture();
  EXPECT_FALSE(screen.playChosenReplay().ok());
  platform::log::stopCapture();
  EXPECT_EQ(rig.game->difficulty, Difficulty::Expert);
  ASSERT_NE(rig.game->replayToPlay, nullptr);
}

}  // namespace
}  // namespace dojo::content
