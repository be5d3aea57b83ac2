/*
 * Drives a results panel through a finished run: filling in its texts, entering a name for the
 * local leaderboard and counting up the rank. PanelRig supplies the controls and records each
 * leaderboard the panel asks to show, while catalogRun supplies a run that passes every condition
 * for name entry. The tests change single fields of that run and read the outcome from the
 * controls, the recorded calls and the preferences. Rank-ups advance only as the tests run engine
 * frames.
 */
#include "session/ResultsPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/helpers/Log.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "session/LocalLeaderboard.h"
#include "session/RunSummary.h"
#include "support/TempFolder.h"

namespace dojo::session {
namespace {

using platform::Image;
using platform::Text;
using platform::UiElement;

constexpr platform::Color gold{230, 190, 40, 255};
constexpr platform::Color red{200, 30, 30, 255};

// A panel wired to a full set of controls, as the scene would build it.
struct PanelRig {
  // Members are built in this order and destroyed in reverse. The folder must exist before the
  // preferences file is opened in it, and the engine, whose scene holds the panel, goes before the
  // preferences that the panel was given.
  platform::test::TempFolder folder;
  platform::Preferences preferences{folder / "preferences.db"};
  platform::Engine engine;
  UiElement root;
  ResultsPanel* panel = nullptr;
  std::vector<std::string> leaderboardsShown;
  std::vector<std::optional<std::size_t>> newRows;  // what each showing marks

  PanelRig() {
    // The scene's object owns the panel; the rig keeps a plain pointer that is valid as long as
    // the engine lives.
    panel = &engine.scenes().activeScene().createObject("Results").addComponent<ResultsPanel>(preferences);
    ResultsPanelView& v = panel->view;
    v.panel = &root.add<UiElement>();
    v.outline = &root.add<Image>();
    // The list holds the addresses of the view's pointers, so the loop can make a text for each
    // and store it in its slot.
    for (Text** text :
         {&v.scoreText, &v.killsText, &v.missesText, &v.beatsText, &v.damageText, &v.maxComboText,
          &v.timingText, &v.tempoText, &v.levelNameText, &v.difficultyText, &v.titleText,
          &v.difficultyFactorText, &v.finalScoreText, &v.lengthFactorText, &v.rankLabel, &v.rankProgress}) {
      *text = &root.add<Text>();
    }
    v.catalogGroup = &root.add<UiElement>();
    v.customGroup = &root.add<UiElement>();
    v.saveReplayButton = &root.add<UiElement>();
    v.rankFill = &root.add<Image>();
    v.nameEntryPanel = &root.add<UiElement>();
    // Starts hidden, so that finding it visible later proves that openNameEntry showed it.
    v.nameEntryPanel->hide();
    v.nameInput = &root.add<platform::InputField>();
    panel->victoryColor = gold;
    panel->defeatColor = red;
    // Captures the rig's own address, so a rig must stay where it was built and not be copied or
    // moved.
    panel->showLocalLeaderboard = [this](const std::string& level, std::optional<std::size_t> newRow) {
      leaderboardsShown.push_back(level);
      newRows.push_back(newRow);
    };
    panel->animator.addState({"idle", {"idle", 1, true}, ""});
    // Names idle as the state to follow, which is where the rank-up test expects the animator at
    // the end.
    panel->animator.addState({"rankUpFlick", {"flick", 0.5f, false}, "idle"});
  }

  const ResultsPanelView& view() const { return panel->view; }
};

// The baseline is a won catalog run on Hard that is neither a replay nor a custom track. Tests
// copy it and alter only the fields they are about.
RunSummary catalogRun() {
  RunSummary run;
  run.difficulty = Difficulty::Hard;
  run.levelName = "Level 3";
  run.levelTitle = "Paper Lanterns";
  run.leaderboardName = "Level3Board";
  run.bpm = 128;
  run.songTime = 185.5f;
  // An odd score makes the rounding visible: 1001 × 1.5 = 1501.5, which is shown and stored as
  // 1502.
  run.score = 1001;
  run.kills = 140;
  run.misses = 3;
  run.beatsPlayed = 380;
  run.damage = 2;
  run.maxCombo = 97;
  run.timedActions = 383;
  // Negative means early. The mean is shown without its sign as 12 ms, and the spread of 17.6 as
  // 18 ms.
  run.offsetMeanMs = -12.4f;
  run.offsetSpreadMs = 17.6f;
  run.victory = true;
  return run;
}

TEST(ResultsPanel, FillsACatalogRun) {
  PanelRig rig;
  rig.panel->fillResults(catalogRun());
  const ResultsPanelView& v = rig.view();
  EXPECT_EQ(v.outline->color, gold);
  const std::vector<std::pair<Text*, std::string>> texts = {{v.scoreText, "1001"},
                                                            {v.killsText, "140"},
                                                            {v.missesText, "3"},
                                                            {v.beatsText, "380"},
                                                            {v.damageText, "2"},
                                                            {v.maxComboText, "97"},
                                                            {v.timingText, "Early 12 ms, spread 18 ms"},
                                                            {v.tempoText, "128"},
                                                            {v.levelNameText, "Level 3"},
                                                            {v.difficultyText, "Hard"},
                                                            {v.titleText, "Paper Lanterns"},
                                                            {v.difficultyFactorText, "1.5"},
                                                            {v.finalScoreText, "1502"}};
  for (const auto& [text, expected] : texts) EXPECT_EQ(text->text, expected);
  EXPECT_TRUE(v.catalogGroup->visible);
  EXPECT_FALSE(v.customGroup->visible);
  EXPECT_TRUE(v.saveReplayButton->visible);
  // The local leaderboard goes by levelName; leaderboardName, here Level3Board, plays no part in
  // which one is shown.
  EXPECT_EQ(rig.leaderboardsShown, std::vector<std::string>{"Level 3"});
  // Filling the panel enters no score, so no row is marked as new.
  EXPECT_EQ(rig.newRows, std::vector<std::optional<std::size_t>>{std::nullopt});

  // A level without a title of its own is titled by its name.
  RunSummary untitled = catalogRun();
  untitled.levelTitle.clear();
  rig.panel->fillResults(untitled);
  EXPECT_EQ(v.titleText->text, "Level 3");
}

TEST(ResultsPanel, FillsACustomTrackRunAndAReplay) {
  PanelRig rig;
  RunSummary run = catalogRun();
  run.isCustomTrack = true;
  run.victory = false;
  // 90 s is 1.5 minutes: 1000 / 1.5 rounds up to 667 a minute, the length factor is 1, and Hard
  // makes it 667 × 1.5 = 1000.5, rounded up to 1001.
  run.songTime = 90;
  run.score = 1000;
  run.leaderboardName = "CustomLeaderboard_121-130bpm";
  rig.panel->fillResults(run);
  const ResultsPanelView& v = rig.view();
  EXPECT_EQ(v.outline->color, red);
  EXPECT_EQ(v.finalScoreText->text, "1001/min");
  EXPECT_EQ(v.lengthFactorText->text, "1");
  // A custom track is titled by its leaderboard name, although levelTitle is still filled in.
  EXPECT_EQ(v.titleText->text, "CustomLeaderboard_121-130bpm");
  EXPECT_FALSE(v.catalogGroup->visible);
  EXPECT_TRUE(v.customGroup->visible);
  EXPECT_FALSE(v.saveReplayButton->visible);
  EXPECT_TRUE(rig.leaderboardsShown.empty());

  RunSummary replay = catalogRun();
  replay.isReplay = true;
  // Fills the same panel again, so the groups have to switch back from the custom layout. The save
  // button stays hidden for a different reason now, since the run is already a replay.
  rig.panel->fillResults(replay);
  EXPECT_TRUE(v.catalogGroup->visible);
  EXPECT_FALSE(v.saveReplayButton->visible);
}

TEST(ResultsPanel, NameEntryStoresTheWeightedScore) {
  PanelRig rig;
  // Bo's score is there first, so the test also shows where a new row is placed and that the old
  // one survives.
  ASSERT_TRUE(storeLocalScore(rig.preferences, "Level 3", 5000, "Bo"));
  RunSummary run = catalogRun();
  ASSERT_TRUE(rig.panel->openNameEntry(run));
  EXPECT_TRUE(rig.view().nameEntryPanel->visible);
  rig.view().nameInput->setText("Ada");
  EXPECT_TRUE(rig.panel->submitLocalScore());
  EXPECT_FALSE(rig.panel->isNameEntryOpen());
  EXPECT_FALSE(rig.view().nameEntryPanel->visible);
  EXPECT_EQ(rig.leaderboardsShown, std::vector<std::string>{"Level 3"});
  // Rows are ordered by rising score, so 1502 takes index 0 and Bo moves to index 1.
  EXPECT_EQ(rig.newRows, std::vector<std::optional<std::size_t>>{0});  // below Bo's 5000
  // A second confirm of the closed entry adds nothing.
  EXPECT_FALSE(rig.panel->submitLocalScore());
  EXPECT_EQ(*readLocalLeaderboard(rig.preferences, "Level 3"),
            (std::vector<LocalLeaderboardRow>{{1502, "Ada"}, {5000, "Bo"}}));
}

TEST(ResultsPanel, PracticeReplaysAndLevelsWithoutLeaderboardOfferNoNameEntry) {
  PanelRig rig;
  RunSummary practice = catalogRun();
  practice.difficulty = Difficulty::Practice;
  RunSummary replay = catalogRun();
  replay.isReplay = true;
  RunSummary unnamed = catalogRun();
  unnamed.leaderboardName.clear();
  RunSummary custom = catalogRun();
  custom.isCustomTrack = true;
  // Each run differs from the baseline in a single field, so each of the four conditions must
  // refuse the entry by itself.
  for (const RunSummary& run : {practice, replay, unnamed, custom}) {
    EXPECT_FALSE(rig.panel->openNameEntry(run));
    EXPECT_FALSE(rig.view().nameEntryPanel->visible);
    // With no entry open, submitting must return false and store nothing; the key check after the
    // loop confirms that for all four runs.
    EXPECT_FALSE(rig.panel->submitLocalScore());
  }
  EXPECT_FALSE(rig.preferences.hasKey("local_Level 3"));
}

TEST(ResultsPanel, UnreadableLeaderboardKeepsTheNameEntryOpen) {
  PanelRig rig;
  // Cut off in the middle of an attribute, so it cannot be parsed as a list of rows.
  const std::string broken = "<items><LocalLeaderboardRow score=";
  ASSERT_TRUE(rig.preferences.setString("local_Level 3", broken));
  // The run passed here is a temporary that ends with this statement, so the panel must keep for
  // itself whatever the later submits need.
  ASSERT_TRUE(rig.panel->openNameEntry(catalogRun()));
  rig.view().nameInput->setText("Ada");
  // Capture has to start before the submit that logs the message, and it is stopped once the
  // message has been checked.
  platform::log::startCapture();
  EXPECT_FALSE(rig.panel->submitLocalScore());
  EXPECT_TRUE(platform::log::capturedContains("The local leaderboard local_Level 3 cannot be read"));
  platform::log::stopCapture();
  // The unreadable text must stay exactly as it was. Writing a new list over it would lose
  // whatever scores it still holds.
  EXPECT_EQ(rig.preferences.getString("local_Level 3"), broken);
  EXPECT_TRUE(rig.panel->isNameEntryOpen());
  EXPECT_TRUE(rig.view().nameEntryPanel->visible);
  EXPECT_TRUE(rig.leaderboardsShown.empty());

  // Once the stored text is mended, the same entry goes in.
  ASSERT_TRUE(rig.preferences.deleteKey("local_Level 3"));
  EXPECT_TRUE(rig.panel->submitLocalScore());
  // A missing key counts as an empty leaderboard, so the retry stores Ada's row as the only one.
  // The name typed before the failure is still used.
  EXPECT_EQ(readLocalLeaderboard(rig.preferences, "Level 3")->size(), 1u);
}

TEST(ResultsPanel, RankUpCountsThroughTheRanksInOneAndAHalfSeconds) {
  PanelRig rig;
  const ResultsPanelView& v = rig.view();
  rig.panel->startRankUp(40, 170);  // rank 1 at 40/50 up to rank 4 at 0/90
  EXPECT_EQ(rig.panel->animator.currentState(), "rankUpFlick");
  EXPECT_EQ(v.rankLabel->text, "Rank 1");
  EXPECT_EQ(v.rankProgress->text, "40/50");
  EXPECT_FLOAT_EQ(v.rankFill->fillAmount, 0.8f);

  // After 0.6 s: 40 + 0.4 × 130 = 92, rank 2 at 42/60.
  for (int frame = 0; frame < 6; ++frame) rig.engine.runFrame(0.1);
  EXPECT_TRUE(rig.panel->isRankingUp());
  // 92 points are past the 50 of rank 1, which leaves 42 of the 60 that rank 2 takes: a fill of
  // 0.7.
  EXPECT_EQ(v.rankLabel->text, "Rank 2");
  EXPECT_EQ(v.rankProgress->text, "42/60");
  EXPECT_FLOAT_EQ(v.rankFill->fillAmount, 0.7f);

  // Nine more frames make fifteen in all, the full 1.5 s.
  for (int frame = 0; frame < 9; ++frame) rig.engine.runFrame(0.1);
  EXPECT_FALSE(rig.panel->isRankingUp());
  EXPECT_EQ(v.rankLabel->text, "Rank 4");
  // 170 is exactly where rank 4 begins; reaching a threshold already gives the new rank, with
  // nothing yet towards the next.
  EXPECT_EQ(v.rankProgress->text, "0/90");
  EXPECT_FLOAT_EQ(v.rankFill->fillAmount, 0.0f);
  EXPECT_EQ(rig.panel->animator.currentState(), "idle");

  // Beyond the last threshold the display holds the top rank, full.
  rig.panel->showRank(145610);
  EXPECT_EQ(v.rankLabel->text, "Rank 100");
  EXPECT_FLOAT_EQ(v.rankFill->fillAmount, 1.0f);
  // The top rank has no next threshold to count towards, so the progress text is empty.
  EXPECT_EQ(v.rankProgress->text, "");
}

TEST(ResultsPanel, HidingStopsTheRankUp) {
  PanelRig rig;
  rig.panel->show();
  rig.panel->startRankUp(0, 1000);
  // One frame gets the count under way, so hide interrupts it midway.
  rig.engine.runFrame(0.1);
  rig.panel->hide();
  EXPECT_FALSE(rig.view().panel->visible);
  const std::string shown = rig.view().rankProgress->text;
  // Two seconds is longer than the whole 1.5 s count, so one that was still running would have
  // changed the text by now.
  for (int frame = 0; frame < 20; ++frame) rig.engine.runFrame(0.1);
  EXPECT_FALSE(rig.panel->isRankingUp());
  EXPECT_EQ(rig.view().rankProgress->text, shown);
}

}  // namespace
}  // namespace dojo::session
