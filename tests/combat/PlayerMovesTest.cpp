/*
 * Checks which move value an action gives the fighter, what that writes to the animator, and which
 * sound goes with it. The first tests run a whole fighter through FighterRig: equip or charge,
 * press a key, then compare currentAnimation, the animator's parameter and its state, which do not
 * have to agree. The sound tests use StrikeSounds alone with a seeded random source. There the
 * order of calls matters, because a clip index depends on the move and the clip of the call
 * before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "combat/MoveTable.h"
#include "combat/StrikeSounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/helpers/Random.h"
#include "support/FighterRig.h"

namespace dojo::combat {
namespace {

using platform::KeyCode;
using test::beat;
using test::FighterRig;

int parameter(const FighterRig& rig) { return rig.fighter->animator->integer(animationParameter); }
const std::string& state(const FighterRig& rig) { return rig.fighter->animator->currentState(); }

// Lets the gate accept the next action on Normal.
void nextBeat(FighterRig& rig) {
  rig.director->actionsThisBeat = 0;
  rig.director->timeSinceAction = beat;
}

// The drawn value has to lie within first and last, both included; where they are equal the move
// is fixed. Reach and charge moves use negative values.
struct MoveCase {
  const char* what;
  WeaponKind weapon;
  int charges;
  KeyCode key;
  int first, last;     // the move value drawn
  bool setsParameter;  // power moves leave "animationNumber" alone
};

TEST(PlayerMovesTest, EachActionPlaysItsMoveValueAndState) {
  const MoveCase cases[] = {
      {"bare-hand combo", WeaponKind::None, 0, KeyCode::LeftArrow, 0, 2, true},
      {"katana combo", WeaponKind::Katana, 0, KeyCode::LeftArrow, 3, 3, true},
      {"scythe combo", WeaponKind::Scythe, 0, KeyCode::RightArrow, 5, 5, true},
      {"bare-hand power", WeaponKind::None, 2, KeyCode::LeftArrow, 16, 21, false},
      {"katana power", WeaponKind::Katana, 1, KeyCode::RightArrow, 22, 23, false},
      {"scythe power", WeaponKind::Scythe, 1, KeyCode::LeftArrow, 24, 24, false},
      {"reach", WeaponKind::None, 0, KeyCode::DownArrow, -22, -20, true},
      {"charge", WeaponKind::None, 0, KeyCode::UpArrow, -42, -40, true},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterRig rig;
    // An enemy on each side gives either arrow a target. A strike at an empty side would leave the
    // animation as it was.
    rig.enemy(true, -50, 3);
    rig.enemy(false, 50, 3);
    if (c.weapon != WeaponKind::None) rig.fighter->equipWeapon(c.weapon, 5);
    // Lets the pick-up animation end, so that the value read after the press belongs to the
    // action.
    rig.runSeconds(0.1);
    if (c.charges > 0) rig.fighter->addCharges(c.charges, false);
    // Read right before the press, because a power move has to leave exactly this value in place.
    const int parameterBefore = parameter(rig);

    rig.press({c.key});

    const int value = rig.fighter->currentAnimation;
    EXPECT_GE(value, c.first);
    EXPECT_LE(value, c.last);
    EXPECT_EQ(state(rig), moveState(value));
    EXPECT_EQ(parameter(rig), c.setsParameter ? value : parameterBefore);
    const bool strike = c.key == KeyCode::LeftArrow || c.key == KeyCode::RightArrow;
    if (strike) {
      // Facing the struck side.
      EXPECT_FLOAT_EQ(rig.body->transform().localScale.x, c.key == KeyCode::LeftArrow ? 1.1f : -1.1f);
    }
  }
}

// The second strike of a combo keeps the value drawn by the first. A new weapon or the idle timer
// ends the combo, and the next strike chooses afresh.
TEST(PlayerMovesTest, ACombosSecondStrikeKeepsItsValueAndTheIdleTimerEndsIt) {
  FighterRig rig;
  // With 5 health the enemy outlasts the early strikes, so the later ones still find a target.
  rig.enemy(true, -50, 5);
  rig.press({KeyCode::LeftArrow});
  const int value = rig.fighter->currentAnimation;
  ASSERT_TRUE(move::isCombo(value));
  // Forcing the state to idle makes a replay visible: had the second strike played the state
  // again, it would no longer read "idle".
  rig.fighter->animator->play("idle");  // as if the animator had moved on by itself
  rig.runSeconds(0.2);
  nextBeat(rig);
  rig.press({KeyCode::LeftArrow});
  EXPECT_EQ(rig.fighter->currentAnimation, value);
  EXPECT_EQ(parameter(rig), value);
  EXPECT_EQ(state(rig), "idle");  // the state is not played again

  // A katana picked up mid-combo waits for the next strike.
  rig.fighter->equipWeapon(WeaponKind::Katana, 3);
  EXPECT_EQ(rig.fighter->currentAnimation, move::idle);
  rig.runSeconds(0.1);
  nextBeat(rig);
  rig.press({KeyCode::LeftArrow});
  EXPECT_EQ(rig.fighter->currentAnimation, move::katanaCombo);

  // The idle timer has run out by 1.07 beats after the last strike; the 0.05 s covers the frame
  // steps.
  rig.runSeconds(beat * 1.07 + 0.05);
  EXPECT_EQ(rig.fighter->currentAnimation, move::idle);
  EXPECT_EQ(parameter(rig), move::idle);
  EXPECT_EQ(state(rig), "idle");
}

TEST(PlayerMovesTest, HurtDeathAndVictoryValues) {
  // With 2 health the first hit only hurts and the second kills.
  FighterRig rig(session::Difficulty::Normal, 2);
  rig.fighter->takeHit(true, 1);
  EXPECT_EQ(rig.fighter->currentAnimation, move::hurt);
  EXPECT_EQ(parameter(rig), move::hurt);
  EXPECT_EQ(state(rig), "damage");
  rig.runSeconds(2 * beat + 0.05);
  EXPECT_EQ(rig.fighter->currentAnimation, move::idle);

  rig.fighter->takeHit(false, 1);
  EXPECT_EQ(rig.fighter->currentAnimation, move::death);
  EXPECT_EQ(parameter(rig), move::death);
  EXPECT_EQ(state(rig), "death");
  // A hit with false turns the body to the right, the same -1.1 as a strike to the right.
  EXPECT_FLOAT_EQ(rig.body->transform().localScale.x, -1.1f);
  rig.runSeconds(2 * beat + 0.05);
  EXPECT_EQ(rig.fighter->currentAnimation, move::death);  // the stun's end keeps the death pose

  rig.fighter->resetForRestart();
  rig.fighter->playVictory();
  EXPECT_EQ(rig.fighter->currentAnimation, move::victory);
  // Victory shares its parameter value with death; only currentAnimation and the state tell the
  // two apart.
  EXPECT_EQ(parameter(rig), move::death);
  EXPECT_EQ(state(rig), "victory");
}

// The first three sounds of a repeated move are drawn at random without the same clip twice
// running; after that the index is fixed. Move 0 draws from 0 to 2, then gives 3 and 4. Move 1
// draws from 0 to 3, then gives 4 and wraps to 0.
TEST(StrikeSoundsTest, RepeatsOfOneMoveWalkThroughTheClips) {
  struct Case {
    int move;
    int fourth, fifth;
    int choices;  // drawn from 0 … choices − 1 for the first three
  };
  for (const Case& c : {Case{0, 3, 4, 3}, Case{1, 4, 0, 4}, Case{3, 3, 4, 3}}) {
    SCOPED_TRACE(c.move);
    // Twenty seeds, because a single lucky draw could hide a repeated clip.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      platform::Random random(seed);
      StrikeSounds sounds;
      int previous = -1;
      for (int n = 0; n < 3; ++n) {
        const int index = sounds.nextClipIndex(c.move, random);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, c.choices);
        if (n > 0) {
          EXPECT_NE(index, previous);  // a repeat never draws the same clip again
        }
        previous = index;
      }
      EXPECT_EQ(sounds.nextClipIndex(c.move, random), c.fourth);
      EXPECT_EQ(sounds.nextClipIndex(c.move, random), c.fifth);
      // The first sound counts as repeat 0, so five calls leave 4.
      EXPECT_EQ(sounds.repeatCount, 4);
      // Another move starts over.
      const int other = sounds.nextClipIndex(c.move == 2 ? 0 : 2, random);
      EXPECT_EQ(sounds.repeatCount, 0);
      EXPECT_LT(other, 3);
    }
  }
}

TEST(StrikeSoundsTest, ClipsByMoveValueOnAlternatingSources) {
  // Each call makes a new object. Shared pointers compare by address, so clips with the same name
  // and length can still be told apart.
  auto clip = [] { return std::make_shared<platform::AudioClip>("clip", 10, 1, 48000); };
  StrikeSounds sounds;
  for (int i = 0; i < 5; ++i) {
    sounds.handComboClips.push_back(clip());
    sounds.slash2Clips.push_back(clip());
    sounds.katanaComboClips.push_back(clip());
  }
  sounds.powerClipA = clip();
  sounds.powerClipB = clip();
  sounds.swordPowerClip1 = clip();
  sounds.swordPowerClip2 = clip();
  sounds.scythePowerClip = clip();
  sounds.chargeClips = {clip(), clip()};
  platform::Random random(7);

  struct Case {
    int move;
    StrikeSounds::Clip expected;
  };
  // The index 2 matters only for moves with a list of clips; the power moves 16 to 24 have one
  // fixed clip each. Moves 0 and 1 share a list, and a move without clips gives null.
  const Case cases[] = {
      {0, sounds.handComboClips[2]},
      {1, sounds.handComboClips[2]},
      {2, sounds.slash2Clips[2]},
      {3, sounds.katanaComboClips[2]},
      {4, nullptr},
      {16, sounds.powerClipA},
      {17, sounds.powerClipA},
      {18, sounds.powerClipB},
      {19, sounds.powerClipA},
      {20, sounds.powerClipB},
      {21, sounds.powerClipA},
      {22, sounds.swordPowerClip1},
      {23, sounds.swordPowerClip2},
      {24, sounds.scythePowerClip},
      {-30, nullptr},
      {-20, nullptr},  // no reach clips given
  };
  for (const Case& c : cases) EXPECT_EQ(sounds.clipFor(c.move, 2, random), c.expected) << c.move;
  // A repeated charge move draws the other charge clip.
  sounds.repeatCount = 1;
  // With two clips and 0 used last, 1 is the only choice left, so the result does not depend on
  // the random source.
  sounds.lastClipIndex = 0;
  EXPECT_EQ(sounds.clipFor(-41, 0, random), sounds.chargeClips[1]);
  EXPECT_EQ(sounds.lastClipIndex, 1);

  platform::Mixer mixer(48000);
  platform::AudioSource first(mixer), second(mixer);
  sounds.firstSource = &first;
  sounds.secondSource = &second;
  sounds.play(16, random);  // the first sound goes to the second source
  // A sound sets its source to a random pitch from 0.95 up to but not including 1, so a pitch of
  // exactly 1 marks the source that has not played.
  EXPECT_FLOAT_EQ(first.pitch(), 1);
  EXPECT_GE(second.pitch(), 0.95f);
  EXPECT_LT(second.pitch(), 1);
  // False after a sound on the second source, true after one on the first: the flag tells which
  // source was used last, and the next sound goes to the other.
  EXPECT_FALSE(sounds.nextSourceFirst);
  sounds.play(16, random);
  EXPECT_LT(first.pitch(), 1);
  EXPECT_TRUE(sounds.nextSourceFirst);
}

}  // namespace
}  // namespace dojo::combat
