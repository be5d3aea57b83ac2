/*
 * Checks a replay's playback speed in two parts. The first steps one ReplaySpeed through 0.5, 1
 * and 2 without an engine and collects what its display callback receives. The second puts it
 * beside a LevelDirector on a scene object and runs one frame to see whether the chosen speed
 * reaches the engine's time scale.
 */
#include "session/ReplaySpeed.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "session/LevelDirector.h"

namespace dojo::session {
namespace {

TEST(ReplaySpeed, StepsBetweenHalfNormalAndDoubleAndShowsEachChange) {
  ReplaySpeed speed(nullptr);
  std::vector<float> shown;
  speed.showSpeed = [&shown](float s) { shown.push_back(s); };
  struct Step {
    int move;  // -1 slower, +1 faster, 0 setSpeed(set)
    float set;
    float speed;
  };
  // The rows share one object, so each starts from the speed the row before left. Values passed to
  // setSpeed land on the nearest step: 0.6 on 0.5, 1.4 on 1 and 7 on 2.
  const Step steps[] = {{-1, 0, 0.5f}, {-1, 0, 0.5f},   {1, 0, 1},    {1, 0, 2},
                        {1, 0, 2},     {0, 0.6f, 0.5f}, {0, 1.4f, 1}, {0, 7, 2}};
  for (const Step& step : steps) {
    if (step.move < 0) speed.slower();
    if (step.move > 0) speed.faster();
    if (step.move == 0) speed.setSpeed(step.set);
    EXPECT_EQ(speed.speed(), step.speed);
  }
  // Steps that change nothing at either end are shown as well, so eight rows give eight values.
  ASSERT_EQ(shown.size(), std::size(steps));
  EXPECT_EQ(shown.back(), 2);
}

TEST(ReplaySpeed, TheTimeScaleFollowsOnlyInAReplayWhileTheClockRunsAndNotInAHold) {
  struct Case {
    bool replay, clockRunning;
    double heldScale;  // the time scale before: 0 is a time-scale pause
    double scale;      // after a frame at double speed
  };
  const Case cases[] = {{true, true, 1, 2}, {false, true, 1, 1}, {true, false, 1, 1}, {true, true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.replay << c.clockRunning << c.heldScale);
    platform::Engine engine;
    platform::Object& object = engine.scenes().activeScene().createObject("Director");
    // Kept inactive until isReplay is set; the director is then disabled before a frame runs, so
    // timerRunning keeps the case's value.
    object.setActive(false);
    auto& director = object.addComponent<LevelDirector>();
    auto& speed = object.addComponent<ReplaySpeed>(nullptr);
    director.setup.isReplay = c.replay;
    object.setActive(true);
    director.setEnabled(false);
    director.timerRunning = c.clockRunning;
    speed.setSpeed(2);
    // Set after setSpeed, so the scale read at the end shows what the frame did.
    engine.time().setTimeScale(c.heldScale);
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(engine.time().timeScale(), c.scale);
  }
}

}  // namespace
}  // namespace dojo::session
