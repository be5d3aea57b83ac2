/*
 * Drives a fighter with key presses, direct hits and recorded runs, and checks what reaches the
 * combo, score, charges, health and enemies. FighterRig wires the fighter to a director, which
 * holds the beat clock and the modes, and to a spawner, which holds the enemies of both sides.
 * Live tests set the director's state and place enemies before the press, then read the outcome at
 * once; slides, stuns, popups and discs need runSeconds to play out. Replay tests fill
 * recordedActions, set isReplay and step single frames, because at most one recorded action is
 * played per frame.
 */
#include "combat/PlayerFighter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/ScorePopup.h"
#include "platform/helpers/Log.h"
#include "support/FighterRig.h"

namespace dojo::combat {
namespace {

using platform::KeyCode;
using session::Difficulty;
using test::beat;
using test::FighterRig;

// One row holds the director's state just before the press and the expected verdict. Times are in
// beats here and are multiplied by beat before they go to the director, which keeps seconds.
struct GateCase {
  const char* what;
  Difficulty difficulty;
  bool customTrack;
  int syncStreak;
  bool blastbeat;
  int actionsBefore;  // actions already made in this beat
  float sinceAction;  // in beats
  float beatTimer;    // in beats
  bool accepted;
};

// The gate's own table is tests/session/BeatGateTest.cpp; these rows check that each value the
// director hands it arrives (the session's difficulty and track, the director's clock and modes)
// and what an accepted or refused action does.
TEST(PlayerFighterTest, TheBeatGateReadsTheRunAndDecidesComboOrMiss) {
  // The two Expert rows differ only in syncStreak, 4 against 5, and get opposite verdicts, so they
  // pin the step at which a custom track counts as synced.
  const GateCase cases[] = {
      {"Normal: the first of a beat at once", Difficulty::Normal, false, 0, false, 0, 0.1f, 0.1f, true},
      {"Practice is as lenient", Difficulty::Practice, false, 0, false, 0, 0.0f, 0.1f, true},
      {"Hard: the first needs 0.8 beats", Difficulty::Hard, false, 0, false, 0, 0.8f, 0.1f, false},
      {"Normal: a second a beat less the delay after", Difficulty::Normal, false, 0, false, 1, 0.9f, 0.9f,
       true},
      {"Hard: a second in the last fifth", Difficulty::Hard, false, 0, false, 1, 0.85f, 0.85f, true},
      {"blastbeat: two a beat", Difficulty::Hard, false, 0, true, 1, 0.0f, 0.1f, true},
      {"custom, unsynced: two a beat", Difficulty::Expert, true, 4, false, 1, 0.0f, 0.1f, true},
      {"custom, synced: not a second at once", Difficulty::Expert, true, 5, false, 1, 0.0f, 0.1f, false},
      {"custom, synced, Hard: the first after 0.75 beats", Difficulty::Hard, true, 5, false, 0, 0.75f, 0.1f,
       true},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each row keeps the combo, misses and recordings of one row out of the next.
    FighterRig rig(c.difficulty);
    rig.director->setup.isCustomTrack = c.customTrack;
    rig.director->syncStreak = c.syncStreak;
    rig.director->blastbeatMode = c.blastbeat;
    rig.director->inputDelay = 0.05f;
    rig.director->actionsThisBeat = c.actionsBefore;
    rig.director->timeSinceAction = c.sinceAction * beat;
    rig.director->beatTimer = c.beatTimer * beat;
    // Starting at 5 makes both outcomes visible: an accepted action gives 6, a refused one falls
    // back to 1. A start of 1 could not show the reset.
    rig.director->combo = 5;

    // The charge action needs no enemy, so whatever changes below comes from the gate's verdict
    // and not from a hit or an empty side.
    rig.press({KeyCode::UpArrow});

    // The count and the timer move on for a refused action too, so a refused press also counts
    // against the one after it.
    EXPECT_EQ(rig.director->actionsThisBeat, c.actionsBefore + 1);
    EXPECT_FLOAT_EQ(rig.director->timeSinceAction, 0);
    if (c.accepted) {
      EXPECT_EQ(rig.director->combo, 6);
      EXPECT_EQ(rig.director->misses, 0);
      EXPECT_EQ(rig.fighter->charges, 1);
    } else {
      EXPECT_EQ(rig.director->combo, 1);
      EXPECT_EQ(rig.director->misses, 1);
      EXPECT_EQ(rig.fighter->charges, 0);
      EXPECT_TRUE(rig.missMarker.visible);
      EXPECT_FLOAT_EQ(rig.spawner->enemySpeedFactor, 0.25f);  // the miss slowdown
    }
    // The action is recorded either way, and timed against the beat the player hears.
    ASSERT_EQ(rig.fighter->recordedActions.size(), 1u);
    EXPECT_EQ(rig.fighter->recordedActions[0].kind, ActionKind::Up);
    ASSERT_EQ(rig.director->actionTimings.size(), 1u);
    const session::ActionTiming& timing = rig.director->actionTimings[0];
    EXPECT_EQ(timing.kind, ActionKind::Up);
    EXPECT_EQ(timing.accepted, c.accepted);
    // Takes off the input delay, then measures to the nearer beat. Were a beat 0.5 s, a press at
    // 0.9 beats would give 0.45 - 0.05 = 0.40 s; that is past the half beat of 0.25 s, so the
    // offset is 0.40 - 0.50 = -0.10 s, early for the next beat.
    const float late = c.beatTimer * beat - 0.05f;
    EXPECT_NEAR(timing.offsetSeconds, late < 0.5f * beat ? late : late - beat, 1e-5f);
  }
}

// The gate and the strike are judged separately. The press is in time and raises the combo, but
// with no enemy on the left it makes no move, does not slide and spends no weapon use. The cost is
// the lunge from the other side.
TEST(PlayerFighterTest, StrikingAnEmptySideLetsTheOtherSideCounterAttack) {
  FighterRig rig;
  Enemy& right = rig.enemy(false, 60);
  // Three uses, so that a use wrongly spent would show as 2.
  rig.fighter->equipWeapon(WeaponKind::Scythe, 3);
  rig.runSeconds(0.1);  // the pick-up animation
  const platform::Vec3 before = rig.fighter->object().transform().localPosition;
  const int animationBefore = rig.fighter->currentAnimation;

  rig.press({KeyCode::LeftArrow});

  // The combo starts at 1, so 2 means one accepted action and no miss.
  EXPECT_EQ(rig.director->combo, 2);  // accepted by the gate
  EXPECT_EQ(rig.fighter->currentAnimation, animationBefore);
  EXPECT_FALSE(rig.fighter->sliding);
  EXPECT_EQ(rig.fighter->object().transform().localPosition, before);
  EXPECT_EQ(rig.fighter->weaponUses, 3);
  EXPECT_TRUE(right.busy);  // lunging at the fighter
  EXPECT_EQ(right.health, 1);
}

// Three charges make power 4, which is used up along the line. The first enemy takes 1 and leaves
// 3, the second takes 1 and leaves 2, and the third has 3 health and is left with 1.
TEST(PlayerFighterTest, AChargedStrikePiercesAsFarAsItsPowerLasts) {
  FighterRig rig;
  rig.director->combo = 12;  // multiplier 2 after this action
  Enemy& first = rig.enemy(true, -40, 1, 7);
  rig.enemy(true, -60, 1, 7);
  Enemy& third = rig.enemy(true, -80, 3, 7);
  rig.fighter->addCharges(3, false);  // power 4

  rig.press({KeyCode::LeftArrow});

  ASSERT_EQ(rig.director->multiplierLevel, 2);
  EXPECT_TRUE(first.killed);
  ASSERT_EQ(rig.spawner->leftEnemies.size(), 1u);
  EXPECT_EQ(rig.spawner->leftEnemies[0], &third);
  EXPECT_EQ(third.health, 1);
  // Only the two killed enemies pay. Each is worth ceil(1.5 × 2 × 7) = 21 with the multiplier at
  // 2, so the score is 42; the wounded third adds nothing.
  EXPECT_EQ(rig.fighter->score, 2 * static_cast<int>(std::ceil(1.5f * 2 * 7)));
  EXPECT_EQ(rig.fighter->charges, 0);
  EXPECT_FLOAT_EQ(rig.chargeBar.fillAmount, 0);
  // The power move is drawn from a range, so the test checks the bounds and not one value.
  EXPECT_GE(rig.fighter->currentAnimation, move::handPowerFirst);  // a power move
  EXPECT_LE(rig.fighter->currentAnimation, move::handPowerLast);
  // The slide goes to the first enemy, stopping strikeOffset short.
  EXPECT_TRUE(rig.fighter->sliding);
  EXPECT_FLOAT_EQ(rig.fighter->slideTo.x - rig.fighter->slideFrom.x, -(40 - 10));
}

// An enemy at -300 is on the struck side but out of reach, so the side counts as empty. The
// charges go all the same, and no move is made.
TEST(PlayerFighterTest, AChargedStrikeOnAnEmptySideLosesTheCharges) {
  FighterRig rig;
  Enemy& far = rig.enemy(true, -300);
  rig.fighter->addCharges(2, false);
  // Two charges fill 0.4 of the bar, which fits a fifth for each.
  EXPECT_FLOAT_EQ(rig.chargeBar.fillAmount, 0.4f);

  rig.press({KeyCode::LeftArrow});

  EXPECT_EQ(rig.fighter->charges, 0);
  EXPECT_FLOAT_EQ(rig.chargeBar.fillAmount, 0);
  EXPECT_EQ(far.health, 1);
  EXPECT_FALSE(rig.fighter->sliding);
  EXPECT_EQ(rig.fighter->currentAnimation, move::idle);
  // Losing the charges is not a miss: the press was in time and the combo still rises from 1 to 2.
  EXPECT_EQ(rig.director->combo, 2);
}

TEST(PlayerFighterTest, AWarmUpStrikeCountsTowardsTheWarmUpAndHitsNothing) {
  // Zero charges takes the plain strike and two the power strike; both have to leave the enemy
  // alone during the warm-up.
  for (const int charges : {0, 2}) {
    SCOPED_TRACE(testing::Message() << charges << " charges");
    FighterRig rig;
    rig.director->warmUpActive = true;
    // At -40 this enemy would be struck outside the warm-up, as the piercing test shows, so its
    // survival comes from warmUpActive.
    Enemy& near = rig.enemy(true, -40);
    rig.fighter->addCharges(charges, false);

    rig.press({KeyCode::LeftArrow});

    EXPECT_EQ(rig.director->warmUpHits, 1);
    EXPECT_FALSE(near.killed);
    EXPECT_EQ(rig.fighter->score, 0);
    EXPECT_EQ(rig.fighter->charges, 0);  // spent all the same
    // It makes its move and slides nowhere.
    EXPECT_NE(rig.fighter->currentAnimation, move::idle);
    // Compares the two ends of the slide and not the sliding flag, so the check holds whether or
    // not a slide of zero length is started.
    EXPECT_FLOAT_EQ(rig.fighter->slideTo.x, rig.fighter->slideFrom.x);
  }
}

// Practice leaves out only the loss of health. The hit still stuns, flashes and resets the combo
// from 7 to 1.
TEST(PlayerFighterTest, PracticeStunsButNeverCostsHealth) {
  FighterRig rig(Difficulty::Practice);
  rig.director->combo = 7;
  rig.fighter->takeHit(true, 3);
  EXPECT_EQ(rig.fighter->health, 5);
  EXPECT_EQ(rig.fighter->damageTaken, 0);
  EXPECT_TRUE(rig.fighter->stunned());
  EXPECT_EQ(rig.director->combo, 1);
  EXPECT_TRUE(rig.fighter->flashing);

  rig.runSeconds(2 * beat + 0.05);  // the stun is over
  EXPECT_FALSE(rig.fighter->stunned());
  // Ten hits of 5 add up to 50 against a health of 5, so any damage let through would show.
  for (int i = 0; i < 10; ++i) rig.fighter->takeHit(false, 5);
  EXPECT_EQ(rig.fighter->health, 5);
  EXPECT_FALSE(rig.fighter->dead);
}

// Expert halves the configured health in whole numbers: 5 becomes 2 and 7 becomes 3. Each hit
// costs 1, so the number of hits until death equals the maximum.
TEST(PlayerFighterTest, HitsCostHealthUntilDeathAndExpertHalvesIt) {
  struct Case {
    Difficulty difficulty;
    int configured, maxHealth;
  };
  for (const Case& c :
       {Case{Difficulty::Normal, 5, 5}, Case{Difficulty::Expert, 5, 2}, Case{Difficulty::Expert, 7, 3}}) {
    FighterRig rig(c.difficulty, c.configured);
    EXPECT_EQ(rig.fighter->maxHealth, c.maxHealth);
    EXPECT_EQ(rig.fighter->health, c.maxHealth);
    // Puts something into leftEnemies, so that the list being empty after the death means an enemy
    // has left.
    rig.enemy(true, -300);
    int hits = 0;
    // The limit of 10 ends the loop if hits stop costing health; the count below then fails
    // instead of the test hanging.
    while (!rig.fighter->dead && hits < 10) {
      rig.fighter->takeHit(true, 1);
      ++hits;
      // Waits out the stun, with 0.05 s to spare, so that each hit lands on a fighter who has
      // recovered.
      rig.runSeconds(2 * beat + 0.05);
    }
    EXPECT_EQ(hits, c.maxHealth);
    EXPECT_EQ(rig.fighter->damageTaken, c.maxHealth);
    EXPECT_EQ(rig.fighter->currentAnimation, move::death);
    EXPECT_TRUE(rig.spawner->leftEnemies.empty());  // every enemy runs off
    rig.fighter->resetForRestart();
    // The restart fills up to the halved maximum, not to the configured health.
    EXPECT_EQ(rig.fighter->health, c.maxHealth);
    EXPECT_FALSE(rig.fighter->dead);
  }
}

TEST(PlayerFighterTest, TwoActionsInOneFrameOnHard) {
  FighterRig rig(Difficulty::Hard);
  // A full beat since the last action lets the first strike pass on Hard. At 0.9 beats a second
  // would be late enough too, as the 0.85 row of the gate test shows, so it is the zero gap that
  // refuses it.
  rig.director->timeSinceAction = beat;
  rig.director->beatTimer = 0.9f * beat;
  Enemy& left = rig.enemy(true, -50);
  Enemy& right = rig.enemy(false, 50);

  rig.press({KeyCode::LeftArrow, KeyCode::RightArrow});

  EXPECT_TRUE(left.killed);
  EXPECT_FALSE(right.killed);  // the second action was 0 s after the first
  EXPECT_EQ(rig.director->misses, 1);
  EXPECT_EQ(rig.director->actionsThisBeat, 2);
  ASSERT_EQ(rig.fighter->recordedActions.size(), 2u);
  EXPECT_EQ(rig.fighter->recordedActions[0].kind, ActionKind::Left);
  EXPECT_EQ(rig.fighter->recordedActions[1].kind, ActionKind::Right);
  // The times are equal, so a replay can't sort these two by time and has to keep the order of the
  // list.
  EXPECT_EQ(rig.fighter->recordedActions[0].time, rig.fighter->recordedActions[1].time);
  // The right enemy stood in the snapshot of both.
  EXPECT_EQ(rig.fighter->recordedActions[1].snapshot.enemyStamps.size(), 1u);
}

TEST(PlayerFighterTest, PopupsOfQuickKillsLeaveOneAfterAnother) {
  FighterRig rig;
  // Longer than the 0.25 s kept between popups, so the first one has nothing to wait for.
  rig.runSeconds(0.4);
  rig.fighter->addScore(100);
  rig.runSeconds(0.1);
  rig.fighter->addScore(300);
  platform::Object* parent = rig.fighter->displays.scorePopupParent;
  ASSERT_EQ(parent->childCount(), 2u);
  ScorePopup* first = parent->child(0).getComponent<ScorePopup>();
  ScorePopup* second = parent->child(1).getComponent<ScorePopup>();
  ASSERT_TRUE(first && second);
  // The look changes somewhere between a score of 100 and one of 300, from plain at 35 to bold at
  // 40.
  EXPECT_FALSE(first->bold);
  EXPECT_FLOAT_EQ(first->fontSize, 35);
  EXPECT_TRUE(second->bold);
  EXPECT_FLOAT_EQ(second->fontSize, 40);
  EXPECT_EQ(second->text, "300");

  auto x = [](const ScorePopup* popup) { return popup->object().transform().localPosition.x; };
  // The second popup has 0.15 s left to wait. After 0.12 s it still stands at 0; after another
  // 0.06 s, 0.18 s in all, it has set off.
  rig.runSeconds(0.12);
  EXPECT_GT(x(first), 0);
  EXPECT_FLOAT_EQ(x(second), 0);  // still waiting: 0.25 − 0.1 s
  rig.runSeconds(0.06);
  EXPECT_GT(x(second), 0);
  rig.runSeconds(0.5);  // past the end of the path
  EXPECT_EQ(parent->childCount(), 0u);
  EXPECT_EQ(rig.fighter->score, 400);
}

// A disc works where a plain strike finds nobody. It flies at 1200 units a second and needs about
// 300 / 1200 = 0.25 s, so the enemy is alive after 0.2 s and dead after 0.3 s.
TEST(PlayerFighterTest, ADiscHitsTheFrontEnemyOutsideTheReach) {
  FighterRig rig;
  rig.fighter->discLauncher.container = &rig.engine.scenes().activeScene().createObject("Discs");
  rig.fighter->equipWeapon(WeaponKind::Disc, 2);
  rig.runSeconds(0.1);
  Enemy& far = rig.enemy(true, -300, 1, 10);

  rig.press({KeyCode::LeftArrow});
  // The throw spends a use, from 2 to 1, although no enemy is in reach; a scythe swung at an empty
  // side keeps its uses.
  EXPECT_EQ(rig.fighter->weaponUses, 1);
  EXPECT_EQ(rig.fighter->currentAnimation, move::discCombo);
  ASSERT_EQ(rig.fighter->discLauncher.container->childCount(), 1u);
  rig.runSeconds(0.2);  // 1000 × 120 / 100 units a second: not there yet
  EXPECT_FALSE(far.killed);
  rig.runSeconds(0.1);
  EXPECT_TRUE(far.killed);
  EXPECT_EQ(rig.fighter->score, 10);
  EXPECT_EQ(rig.fighter->discKills, 1);
  EXPECT_TRUE(rig.spawner->leftEnemies.empty());
  rig.runSeconds(0.6);
  EXPECT_EQ(rig.fighter->discLauncher.container->childCount(), 0u);  // gone after its end
}

TEST(PlayerFighterTest, ADiscHoldsStillAndScoresNothingWhileTheLevelIsPaused) {
  FighterRig rig;
  rig.fighter->discLauncher.container = &rig.engine.scenes().activeScene().createObject("Discs");
  rig.fighter->equipWeapon(WeaponKind::Disc, 2);
  rig.runSeconds(0.1);
  Enemy& far = rig.enemy(true, -300, 1, 10);
  rig.press({KeyCode::LeftArrow});
  ASSERT_EQ(rig.fighter->discLauncher.container->childCount(), 1u);
  // The reference is good only while the disc is in the container. It is not read after the pause
  // ends, since the disc may be gone by then.
  const platform::Object& disc = rig.fighter->discLauncher.container->child(0);
  rig.runSeconds(0.1);
  const float heldAt = disc.transform().localPosition.x;
  EXPECT_LT(heldAt, rig.fighter->currentX());  // on its way

  rig.director->setPaused(true);
  rig.runSeconds(1);  // long enough to cross the stage three times over
  EXPECT_FLOAT_EQ(disc.transform().localPosition.x, heldAt);
  EXPECT_FALSE(far.killed);
  EXPECT_EQ(rig.fighter->score, 0);

  rig.director->setPaused(false);
  // With the 0.1 s flown before the pause this makes 0.4 s of flight, more than the 0.25 s or so
  // the distance needs.
  rig.runSeconds(0.3);
  EXPECT_TRUE(far.killed);
  EXPECT_EQ(rig.fighter->score, 10);
}

TEST(PlayerFighterTest, AReplayedStrikeRunsAfterItsTimeWithTheRecordedPositions) {
  FighterRig rig;
  Enemy& left = rig.enemy(true, -300);
  left.spawnId = "a";
  rig.director->setup.isReplay = true;
  // The stamp for "a" brings the enemy from -300 to -50, into reach, before the strike lands. The
  // one for "gone" matches no enemy; it is logged and skipped without stopping the action.
  RecordedAction strike{ActionKind::Left, 1.0f, {0, {{"a", -50}, {"gone", 10}}}};
  rig.fighter->recordedActions = {strike, RecordedAction{ActionKind::Up, 1.0f, {}}};
  // Blocks live keys only; recorded actions are still played.
  rig.fighter->inputBlocked = true;
  platform::log::startCapture();

  rig.director->songTime = 0.99f;
  rig.engine.runFrame(test::frame);
  EXPECT_EQ(rig.fighter->replayActionIndex, 0);  // before its time
  rig.director->songTime = 1.0f;
  rig.engine.runFrame(test::frame);
  EXPECT_EQ(rig.fighter->replayActionIndex, 1);  // on the frame that reached it
  EXPECT_TRUE(left.killed);                      // placed in reach, then struck
  EXPECT_TRUE(platform::log::capturedContains("APPLY POS STAMP ERROR: no enemy found gone"));
  // The second action has the same time but waits for the next frame, so nothing is charged yet.
  EXPECT_EQ(rig.fighter->charges, 0);
  // Clears the count, so that the gate takes the recorded charge as the first action of its beat.
  rig.director->actionsThisBeat = 0;
  rig.engine.runFrame(test::frame);
  EXPECT_EQ(rig.fighter->replayActionIndex, 2);
  EXPECT_EQ(rig.fighter->charges, 1);
  platform::log::stopCapture();
  EXPECT_NE(rig.fighter->actionLog.find("PLAY ACTION: Left act_time = 1"), std::string::npos);
}

TEST(PlayerFighterTest, ReplayedActionsWaitForTheStartPauseAndComeOnePerFrameInTheirOrder) {
  FighterRig rig;
  rig.director->setup.isReplay = true;
  // Recorded in one frame at song time 0: left, then right, then up.
  rig.fighter->recordedActions = {
      {ActionKind::Left, 0, {}}, {ActionKind::Right, 0, {}}, {ActionKind::Up, 0, {}}};
  rig.fighter->inputBlocked = true;
  rig.director->songTime = 0;
  struct Step {
    bool intro;
    int played;
  };
  // The played numbers are running totals. Nothing moves during the intro although all three
  // actions are due; then one is played per frame, and the last step shows the index resting at
  // the end of the list.
  const Step steps[] = {{true, 0}, {true, 0}, {false, 1}, {false, 2}, {false, 3}, {false, 3}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    rig.director->introRunning = steps[i].intro;
    rig.director->actionsThisBeat = 0;
    rig.engine.runFrame(test::frame);
    EXPECT_EQ(rig.fighter->replayActionIndex, steps[i].played);
  }
  const std::string& log = rig.fighter->actionLog;
  EXPECT_LT(log.find("PLAY ACTION: Left"), log.find("PLAY ACTION: Right"));
  EXPECT_LT(log.find("PLAY ACTION: Right"), log.find("PLAY ACTION: Up"));
}

// An action recorded at time 0 is played on the first frame by a living fighter, as the stamp test
// below shows, so it is the dead flag that holds it back.
TEST(PlayerFighterTest, ADeadFighterPlaysNoRecordedAction) {
  FighterRig rig;
  rig.director->setup.isReplay = true;
  rig.fighter->recordedActions = {{ActionKind::Left, 0, {}}};
  rig.fighter->dead = true;
  rig.engine.runFrame(test::frame);
  EXPECT_EQ(rig.fighter->replayActionIndex, 0);
}

TEST(PlayerFighterTest, AStampMovesAnEnemyWithoutEndingItsSlide) {
  FighterRig rig;
  Enemy& left = rig.enemy(true, -300);
  left.spawnId = "a";
  left.startSlide(-20, 10);  // a push-back, far from over
  rig.director->setup.isReplay = true;
  // Strikes to the right, so the enemy on the left is touched by the stamp and not by a blow.
  rig.fighter->recordedActions = {{ActionKind::Right, 0, {0, {{"a", -250}}}}};
  platform::log::startCapture();
  rig.engine.runFrame(test::frame);
  platform::log::stopCapture();
  EXPECT_EQ(rig.fighter->replayActionIndex, 1);
  // The captured text can still be read after stopCapture. No error in it means that the stamp
  // found its enemy by spawnId.
  EXPECT_FALSE(platform::log::capturedContains("APPLY POS STAMP ERROR"));
  EXPECT_TRUE(left.sliding);
}

}  // namespace
}  // namespace dojo::combat
