/*
 * Checks the fighter's drawn figure and the motion that feeds it. The figure tests fill a
 * FighterFigureState by hand, draw it through a fixed camera and compare the commands, either as
 * rounded text or coordinate by coordinate. The motion test instead presses keys on a FighterRig
 * and reads the state that figureStateOf derives from the fighter and a FighterMotion, which has
 * to observe the fighter before each reading.
 */
#include "frontend/FighterFigure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "frontend/FighterLook.h"
#include "frontend/FighterMotion.h"
#include "platform/drawing/Camera.h"
#include "platform/drawing/DrawList.h"
#include "support/FighterRig.h"

namespace dojo::frontend {
namespace {

using combat::WeaponKind;
namespace move = combat::move;

// Used by the camera and by the mirror test, which reflects a point as screenWidth - x; the two
// must agree or the mirror axis is wrong.
constexpr float screenWidth = 1280;

platform::DrawList drawn(const FighterFigureState& state) {
  platform::Camera camera(screenWidth, 720);
  camera.zoom = 0.66f;
  platform::DrawList list;
  drawFighterFigure(list, camera, FighterLook{}, state);
  return list;
}

// Poses are compared after rounding to a tenth, which hides float noise in the last digits.
// Colours are left out, so two moves cannot count as different by their tint alone.
std::string describe(const platform::DrawList& list) {
  std::string text;
  char buffer[96];
  for (const auto& command : list.commands) {
    if (const auto* l = std::get_if<platform::LineCommand>(&command)) {
      std::snprintf(buffer, sizeof buffer, "L%.1f,%.1f,%.1f,%.1f;", l->x1, l->y1, l->x2, l->y2);
    } else if (const auto* c = std::get_if<platform::CircleCommand>(&command)) {
      std::snprintf(buffer, sizeof buffer, "C%.1f,%.1f,%.1f;", c->x, c->y, c->radius);
    } else {
      std::snprintf(buffer, sizeof buffer, "?;");
    }
    text += buffer;
  }
  return text;
}

// Every move value of the table with the weapon it is played with, each combo value in its five
// steps, the idle stance of each weapon and the three pick-ups.
std::vector<FighterMove> everyMove() {
  std::vector<FighterMove> moves;
  // Indexed by the combo value itself, so those values must run from 0 to 5: three bare-handed,
  // then katana, disc and scythe.
  const WeaponKind comboWeapon[] = {WeaponKind::None,   WeaponKind::None, WeaponKind::None,
                                    WeaponKind::Katana, WeaponKind::Disc, WeaponKind::Scythe};
  for (int value = move::handComboFirst; value <= move::scytheCombo; ++value) {
    for (int step = 1; step <= 5; ++step)
      moves.push_back({value, step, comboWeapon[value], WeaponKind::None});
  }
  for (const combat::MoveEntry& entry : combat::moveTable) {
    // Combos were added above with their steps and idle follows below with each weapon. Taking
    // them here as well would put equal pictures in the list and fail the pairwise comparison.
    if (move::isCombo(entry.value) || entry.value == move::idle) continue;
    const WeaponKind weapon = entry.value == move::scythePower ? WeaponKind::Scythe
                              : entry.value >= move::katanaPowerFirst && entry.value <= move::katanaPowerLast
                                  ? WeaponKind::Katana
                                  : WeaponKind::None;
    moves.push_back({entry.value, 1, weapon, WeaponKind::None});
  }
  for (WeaponKind weapon : {WeaponKind::None, WeaponKind::Katana, WeaponKind::Disc, WeaponKind::Scythe})
    moves.push_back({move::idle, 1, weapon, WeaponKind::None});
  // The weapon stays None here, so the pickup field alone has to set these poses apart from the
  // bare-handed idle stance.
  for (WeaponKind weapon : {WeaponKind::Katana, WeaponKind::Disc, WeaponKind::Scythe})
    moves.push_back({move::idle, 1, WeaponKind::None, weapon});
  return moves;
}

std::string name(const FighterMove& m) {
  return "value " + std::to_string(m.value) + " step " + std::to_string(m.comboStep) + " weapon " +
         std::to_string(static_cast<int>(m.weapon)) + " pickup " + std::to_string(static_cast<int>(m.pickup));
}

TEST(FighterFigure, EveryMoveValueStepStanceAndPickupHasItsOwnPose) {
  const std::vector<FighterMove> moves = everyMove();
  // Six combo values in five steps give 30, the other table moves 18, the idle stances 4 and the
  // pick-ups 3. A move added to the table changes the 18.
  ASSERT_EQ(moves.size(), 30u + 18u + 4u + 3u);
  std::vector<std::string> pictures;
  for (const FighterMove& m : moves) {
    FighterFigureState state;
    state.move = m;
    state.seconds = 0.12f;  // past the wind-up, arc still showing
    pictures.push_back(describe(drawn(state)));
    // Keeps nearly empty drawings from passing. An entry such as L640.0,360.0,650.0,370.0; has 25
    // characters, so it takes at least nine of that length to exceed 200.
    EXPECT_GT(pictures.back().size(), 200u) << name(m);
  }
  // Starting j at i + 1 compares each pair once and no pose with itself: 55 * 54 / 2 = 1485
  // comparisons.
  for (std::size_t i = 0; i < moves.size(); ++i) {
    for (std::size_t j = i + 1; j < moves.size(); ++j)
      EXPECT_NE(pictures[i], pictures[j]) << name(moves[i]) << " and " << name(moves[j]);
  }
}

TEST(FighterFigure, FacingRightIsTheMirrorImageOfFacingLeft) {
  for (const FighterMove& m : {FighterMove{0, 3, WeaponKind::None, WeaponKind::None},
                               FighterMove{24, 1, WeaponKind::Scythe, WeaponKind::None},
                               FighterMove{move::idle, 1, WeaponKind::Katana, WeaponKind::None}}) {
    SCOPED_TRACE(name(m));
    FighterFigureState left;
    left.move = m;
    left.seconds = 0.1f;
    left.facingLeft = true;
    FighterFigureState right = left;
    right.facingLeft = false;
    const platform::DrawList a = drawn(left);
    const platform::DrawList b = drawn(right);
    // Commands are matched by index below, so both facings must issue them in the same order, and
    // a different count has to stop the test before b is read past its end.
    ASSERT_EQ(a.commands.size(), b.commands.size());
    bool anyOffCentre = false;
    for (std::size_t i = 0; i < a.commands.size(); ++i) {
      if (const auto* l = std::get_if<platform::LineCommand>(&a.commands[i])) {
        const auto& r = std::get<platform::LineCommand>(b.commands[i]);
        EXPECT_NEAR(l->x1, screenWidth - r.x1, 1e-2f);
        EXPECT_NEAR(l->x2, screenWidth - r.x2, 1e-2f);
        EXPECT_NEAR(l->y1, r.y1, 1e-2f);
        anyOffCentre = anyOffCentre || std::fabs(l->x2 - screenWidth / 2) > 20;
      } else {
        // std::get throws if either command is not a circle, so a pair of different kinds fails
        // the test instead of being skipped.
        const auto& c = std::get<platform::CircleCommand>(a.commands[i]);
        const auto& r = std::get<platform::CircleCommand>(b.commands[i]);
        EXPECT_NEAR(c.x, screenWidth - r.x, 1e-2f);
        EXPECT_NEAR(c.y, r.y, 1e-2f);
      }
    }
    EXPECT_TRUE(anyOffCentre);  // a mirror of a symmetric picture would prove nothing
  }
}

TEST(FighterFigure, ShieldStunAndFlashAddToThePicture) {
  FighterFigureState plain;
  // The unary plus turns each lambda into a plain function pointer. Without it the two have
  // different closure types and the braced list has no common element type.
  for (auto change :
       {+[](FighterFigureState& s) { s.shield = true; }, +[](FighterFigureState& s) { s.stunned = true; }}) {
    FighterFigureState state;
    change(state);
    EXPECT_GT(drawn(state).commands.size(), drawn(plain).commands.size());
  }
  FighterFigureState flashing;
  flashing.flash = 1;
  const platform::DrawList a = drawn(plain);
  const platform::DrawList b = drawn(flashing);
  // The flash may recolour the figure but not add to it. Equal counts also let the lines be
  // compared by index.
  ASSERT_EQ(a.commands.size(), b.commands.size());
  int tinted = 0;
  for (std::size_t i = 0; i < a.commands.size(); ++i) {
    if (const auto* l = std::get_if<platform::LineCommand>(&a.commands[i]))
      tinted += !(l->color == std::get<platform::LineCommand>(b.commands[i]).color);
  }
  EXPECT_GT(tinted, 10);
}

// The motion follows the real fighter: strikes on the beat, a repeat of the combo value is the
// next step, facing the struck side, and a pick-up.
TEST(FighterMotion, FollowsStrikesComboStepsFacingAndPickups) {
  combat::test::FighterRig rig;
  rig.enemy(true, -50, 5);
  rig.enemy(false, 50, 5);
  FighterMotion motion;
  // Advances the motion by 0.02 s and then reads it, so calling look is itself a step in time and
  // not a mere query.
  auto look = [&] {
    motion.observe(*rig.fighter, 0.02f);
    return figureStateOf(*rig.fighter, motion, 0);
  };
  // Clears the count of actions in this beat and sets the time since the last one to a whole beat,
  // so that the next press can count as a new strike.
  auto nextBeat = [&] {
    rig.director->actionsThisBeat = 0;
    rig.director->timeSinceAction = combat::test::beat;
  };
  EXPECT_EQ(look().move.value, move::idle);

  rig.press({platform::KeyCode::LeftArrow});
  FighterFigureState state = look();
  ASSERT_TRUE(move::isCombo(state.move.value));
  EXPECT_EQ(state.move.comboStep, 1);
  EXPECT_TRUE(state.facingLeft);
  // The look that first sees the strike starts its clock at 0; the 0.02 s of that look are not
  // added.
  EXPECT_FLOAT_EQ(state.seconds, 0);

  nextBeat();
  rig.press({platform::KeyCode::RightArrow});
  state = look();
  EXPECT_EQ(state.move.comboStep, 2);
  EXPECT_FALSE(state.facingLeft);

  rig.fighter->equipWeapon(WeaponKind::Katana, 3);
  state = look();
  EXPECT_EQ(state.move.pickup, WeaponKind::Katana);
  EXPECT_EQ(state.move.weapon, WeaponKind::Katana);
  // 40 looks of 0.02 s make 0.8 s, by which time the pick-up pose has to be over. Only the motion
  // moves on here; the fighter itself is not run.
  for (int i = 0; i < 40; ++i) state = look();
  EXPECT_EQ(state.move.pickup, WeaponKind::None);
}

}  // namespace
}  // namespace dojo::frontend
