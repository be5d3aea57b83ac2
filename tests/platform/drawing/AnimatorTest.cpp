/*
 * Builds a small three-state Animator afresh for each test and drives it with play, setInteger and
 * update, then reads back the state, its time and its clip. Time moves only through update, so
 * each expectation follows from the seconds passed in, times the speed. A state is left by play,
 * by a transition whose test holds, or by its clip ending with a next state named. Two tests also
 * capture the log, because a bad state name shows up there as a message.
 */
#include "platform/drawing/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/helpers/Log.h"

namespace dojo::platform {
namespace {

// This name is the key an override is looked up by, so the state and the replace and restore calls
// must use the same string.
constexpr const char* idleClip = "[character_animation]_Timeline_rootTimeline_idle";

// A fighter-like machine: a looping idle, a half-second slash that returns to idle.
Animator fighter() {
  Animator animator;
  // A state is its name, its clip (name, seconds, looping) and the state that follows the clip's
  // end; an empty last name means none follows. The first state added is the one the machine
  // starts in, so idle must stay first.
  animator.addState({"idle", {idleClip, 1.0f, true}, ""});
  animator.addState({"slash", {"slash", 0.5f, false}, "idle"});
  animator.addState({"combo2", {"combo2", 0.5f, false}, ""});
  return animator;
}

TEST(Animator, ParameterTestsDecideTransitions) {
  struct Case {
    ParameterTest test;
    int threshold;
    int value;
    bool moves;
  };
  const std::vector<Case> cases = {
      {ParameterTest::Equals, 3, 3, true},     {ParameterTest::Equals, 3, 2, false},
      {ParameterTest::NotEquals, -1, 5, true}, {ParameterTest::NotEquals, -1, -1, false},
      {ParameterTest::Greater, 15, 16, true},  {ParameterTest::Greater, 15, 15, false},
      {ParameterTest::Less, -19, -20, true},   {ParameterTest::Less, -19, -19, false},
  };
  for (const Case& c : cases) {
    Animator animator = fighter();
    animator.addTransition({"idle", "slash", "move", c.test, c.threshold});
    animator.setInteger("move", c.value);
    EXPECT_EQ(animator.currentState(), "idle") << "parameters act only on update";
    animator.update(0.01f);
    EXPECT_EQ(animator.currentState(), c.moves ? "slash" : "idle")
        << "threshold " << c.threshold << " value " << c.value;
  }
}

TEST(Animator, TransitionsRespectSourceStateAndClipEnd) {
  Animator animator = fighter();
  // combo carries on only once slash has played out, and only from slash.
  animator.addTransition({"slash", "combo2", "move", ParameterTest::Equals, 1, true});
  // The condition holds from here on, yet the machine is in idle and the transition starts from
  // slash, so nothing moves.
  animator.setInteger("move", 1);
  animator.update(0.1f);
  EXPECT_EQ(animator.currentState(), "idle");

  ASSERT_TRUE(animator.play("slash"));
  // 0.3 s of a 0.5 s clip: the parameter matches but the clip has not ended. The next update
  // reaches 0.6 s and lets the transition go.
  animator.update(0.3f);
  EXPECT_EQ(animator.currentState(), "slash");
  animator.update(0.3f);
  EXPECT_EQ(animator.currentState(), "combo2") << "the transition wins over the state's own next";
  // A transition starts its target at zero; the 0.1 s past the end of slash is dropped, unlike the
  // move to a state's own next, which keeps it.
  EXPECT_FLOAT_EQ(animator.stateTime(), 0.0f);
}

TEST(Animator, PlayByNameRestartsAndRejectsUnknownNames) {
  log::startCapture();
  Animator animator = fighter();
  EXPECT_EQ(animator.currentState(), "idle") << "the first state is the start";
  ASSERT_TRUE(animator.play("slash"));
  animator.update(0.2f);
  ASSERT_TRUE(animator.play("slash"));
  EXPECT_FLOAT_EQ(animator.stateTime(), 0.0f);

  EXPECT_FALSE(animator.play("no_such_state"));
  EXPECT_EQ(animator.currentState(), "slash");
  EXPECT_TRUE(log::capturedContains("no_such_state"));
  log::stopCapture();
}

TEST(Animator, SpeedScalesStateTimeAndEndCarriesOver) {
  Animator animator = fighter();
  animator.setSpeed(0.5f);
  // One second at half speed is 0.5 s of state time, while the state's length stays 1 s whatever
  // the speed.
  animator.update(1.0f);
  EXPECT_FLOAT_EQ(animator.stateTime(), 0.5f);
  EXPECT_FLOAT_EQ(animator.currentStateLength(), 1.0f);
  animator.update(2.0f);  // 1.5 s into a looping one-second idle
  // normalizedTime keeps counting through loops (1.5 lengths played), while clipProgress is the
  // place within the current loop, 0.5.
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 1.5f);
  EXPECT_FLOAT_EQ(animator.clipProgress(), 0.5f);

  animator.play("slash");
  animator.setSpeed(2.0f);
  animator.update(0.2f);  // 0.4 of 0.5 s
  EXPECT_EQ(animator.currentState(), "slash");
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.8f);
  animator.update(0.1f);  // 0.6 s: ended 0.1 s ago
  EXPECT_EQ(animator.currentState(), "idle");
  EXPECT_NEAR(animator.stateTime(), 0.1f, 1e-5f);

  animator.setSpeed(-3.0f);
  animator.update(1.0f);
  EXPECT_NEAR(animator.stateTime(), 0.1f, 1e-5f) << "a negative speed holds the pose";
}

TEST(Animator, OneShotWithoutNextHoldsItsLastPose) {
  Animator animator = fighter();
  animator.play("combo2");
  // Four times the clip's length, with no next state: progress stops at 1 instead of wrapping.
  animator.update(2.0f);
  EXPECT_EQ(animator.currentState(), "combo2");
  EXPECT_FLOAT_EQ(animator.clipProgress(), 1.0f);
}

TEST(Animator, OverrideReplacesOneClipAndKeepsTheState) {
  Animator animator = fighter();
  // A state time other than zero is needed here, or a restart caused by setOverrides would go
  // unseen.
  animator.update(0.25f);
  AnimatorOverrides overrides;
  overrides.replace(idleClip, {"katana_idle", 2.0f, true});
  animator.setOverrides(overrides);
  EXPECT_EQ(animator.currentState(), "idle");
  EXPECT_EQ(animator.currentClip().name, "katana_idle");
  EXPECT_FLOAT_EQ(animator.currentStateLength(), 2.0f);
  EXPECT_FLOAT_EQ(animator.stateTime(), 0.25f);

  animator.play("slash");
  EXPECT_EQ(animator.currentClip().name, "slash") << "other clips are untouched";

  overrides.restore(idleClip);
  animator.setOverrides(overrides);
  animator.play("idle");
  EXPECT_EQ(animator.currentClip().name, idleClip);
}

TEST(Animator, StateChangesAreObservable) {
  Animator animator = fighter();
  std::vector<std::string> changes;
  animator.onStateChanged([&](std::string_view from, std::string_view to) {
    changes.push_back(std::string(from) + ">" + std::string(to));
  });
  // Starting in idle is not a change, so neither the flag nor the callback reports it.
  animator.update(0.1f);
  EXPECT_FALSE(animator.stateChangedThisFrame());

  animator.play("slash");
  EXPECT_TRUE(animator.stateChangedThisFrame());
  animator.update(0.1f);
  EXPECT_TRUE(animator.stateChangedThisFrame()) << "a play before this frame's update counts for the frame";
  // The flag lasts through the one update after play and is cleared by the following one.
  animator.update(0.1f);
  EXPECT_FALSE(animator.stateChangedThisFrame());
  animator.update(0.4f);  // slash ends into idle
  EXPECT_TRUE(animator.stateChangedThisFrame());

  EXPECT_EQ(changes, (std::vector<std::string>{"idle>slash", "slash>idle"}));
}

TEST(Animator, TransitionToUnknownStateIsLoggedOnceAndSkipped) {
  log::startCapture();
  Animator animator = fighter();
  // An empty source matches whichever state is current. "move" is never set and reads as 0, so
  // both transitions hold, and the unknown target must not stop the second from being taken.
  animator.addTransition({"", "missing", "move", ParameterTest::Equals, 0});
  animator.addTransition({"", "slash", "move", ParameterTest::Equals, 0});
  animator.update(0.1f);
  EXPECT_EQ(animator.currentState(), "slash");
  // Going back to idle makes the bad transition come up a second time, which is what proves the
  // message is not repeated.
  animator.play("idle");
  animator.update(0.1f);
  int warnings = 0;
  for (const LogLine& line : log::captured()) warnings += line.text.find("\"missing\"") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  log::stopCapture();
}

}  // namespace
}  // namespace dojo::platform
