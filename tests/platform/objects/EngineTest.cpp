/*
 * Runs the Engine with chosen frame times and watches it through small components and frame hooks.
 * This covers the number of physics steps, the order of stages within a frame, hooks that remove
 * themselves, and the end conditions of the headless and real-time loops. runFrame is told how
 * long a frame lasted, while runRealtime measures it, so that test supplies a clock it moves by
 * hand. The last test checks which settings Time refuses.
 */
#include "platform/objects/Engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/helpers/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/FrameClock.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::platform {
namespace {

using Events = std::vector<std::string>;

// Counts physics steps; the test takes the difference around each runFrame.
class StepCounter : public Component {
 public:
  int steps = 0;

 protected:
  void fixedUpdate() override { ++steps; }
};

TEST(EngineTest, PhysicsStepsPerFrameFollowTheScaledFrameTime) {
  // frame is the unscaled length passed to runFrame; stepsPerFrame lists the steps expected in
  // consecutive frames.
  struct Case {
    double frame;
    double fixedStep;
    double timeScale;
    std::vector<int> stepsPerFrame;
  };
  // Time that does not fill a step is carried over. With frame 0.05 and step 0.02, the first frame
  // makes 2 steps and leaves 0.01, the next has 0.06 and makes 3. In the last row 1/3 s gives 16
  // steps and leaves about 0.0133, then 17 leaving 0.0067, then exactly 17, then 16 again.
  const std::vector<Case> cases = {
      {0.01, 0.02, 1.0, {0, 1, 0, 1}},
      {0.02, 0.02, 1.0, {1, 1, 1, 1}},
      {1.0 / 60.0, 1.0 / 60.0, 1.0, {1, 1, 1, 1}},
      {0.05, 0.02, 1.0, {2, 3, 2, 3}},
      {0.1, 0.02, 0.5, {2, 3, 2, 3}},
      {0.1, 0.02, 0.0, {0, 0, 0, 0}},
      {0.03, 0.02, 1.0, {1, 2, 1, 2}},
      {1.0, 0.02, 1.0, {16, 17, 17, 16}},  // a 1 s hitch counts as the 1/3 s maximum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame) + " step " + std::to_string(c.fixedStep) + " scale " +
                 std::to_string(c.timeScale));
    Engine engine;
    engine.time().setFixedDeltaTime(c.fixedStep);
    engine.time().setTimeScale(c.timeScale);
    StepCounter& counter = engine.scenes().activeScene().createObject("body").addComponent<StepCounter>();
    std::vector<int> perFrame;
    for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
      int before = counter.steps;
      engine.runFrame(c.frame);
      perFrame.push_back(counter.steps - before);
    }
    EXPECT_EQ(perFrame, c.stepsPerFrame);
    EXPECT_EQ(engine.time().physicsStepCount(), counter.steps);
  }
}

// Writes the name of each stage that reaches it into a shared list, both from component hooks and
// from two sequences that never finish.
class StageRecorder : public Component {
 public:
  explicit StageRecorder(Events& events) : events_(events) {}
  Sequence waitFrames() {
    for (;;) {
      co_await nextFrame();
      events_.push_back("sequence");
    }
  }
  Sequence waitEnds() {
    for (;;) {
      co_await endOfFrame();
      events_.push_back("end of frame");
    }
  }

 protected:
  void start() override {
    startSequence(waitFrames());
    startSequence(waitEnds());
  }
  void fixedUpdate() override { events_.push_back("fixedUpdate"); }
  void update() override { events_.push_back("update"); }
  void lateUpdate() override { events_.push_back("lateUpdate"); }

 private:
  // The list must outlive the component, so the test declares it before the engine.
  Events& events_;
};

TEST(EngineTest, AFrameRunsItsStagesInOrder) {
  Events events;
  Engine engine;
  engine.time().setFixedDeltaTime(0.05);
  // The hooks are added in another order than they run in: the FrameHook value decides the stage.
  engine.addHook(FrameHook::Draw, [&](const Time&) { events.push_back("draw"); });
  engine.addHook(FrameHook::Audio, [&](const Time&) { events.push_back("audio"); });
  engine.addHook(FrameHook::Input, [&](const Time&) { events.push_back("input"); });
  engine.scenes().activeScene().createObject("recorder").addComponent<StageRecorder>(events);
  engine.runFrame(0.1);  // starts the sequences, which wait from the next frame on
  events.clear();
  engine.runFrame(0.1);
  // Two physics steps come from 0.1 / 0.05. A nextFrame wait resumes between update and
  // lateUpdate, an endOfFrame wait after drawing.
  const Events expected = {"input",      "fixedUpdate", "fixedUpdate", "update",      "sequence",
                           "lateUpdate", "audio",       "draw",        "end of frame"};
  EXPECT_EQ(events, expected);
}

TEST(EngineTest, HooksMayRemoveThemselvesWhileCalled) {
  Engine engine;
  int calls = 0;
  // Declared before the hook is added because the lambda reads the id through a reference when it
  // is called.
  FrameHookId self{};
  self = engine.addHook(FrameHook::Input, [&](const Time&) {
    ++calls;
    engine.removeHook(self);
  });
  engine.runHeadless(0.1, 3);
  EXPECT_EQ(calls, 1);
}

TEST(EngineTest, HeadlessRunsStopAtTheFrameCountTheConditionOrQuit) {
  Engine engine;
  EXPECT_EQ(engine.runHeadless(0.1, 10), 10);
  EXPECT_EQ(engine.time().frameCount(), 10);
  EXPECT_NEAR(engine.time().time(), 1.0, 1e-9);
  // The frame count goes on from the earlier run, so reaching 13 from 10 takes 3 frames.
  EXPECT_EQ(engine.runHeadless(0.1, 100, [&] { return engine.time().frameCount() == 13; }), 3);
  engine.addHook(FrameHook::Input, [&](const Time& t) {
    if (t.frameCount() == 15) engine.requestQuit();
  });
  // Frames 14 and 15 run: the frame that asks to quit is completed and counted. The request stays
  // in force, so the next run does nothing.
  EXPECT_EQ(engine.runHeadless(0.1, 100), 2);
  EXPECT_EQ(engine.runHeadless(0.1, 100), 0);
}

// A clock that stands still unless the loop sleeps or the test adds to it, which makes the
// measured times exact.
class ScriptedClock final : public FrameClock {
 public:
  double now() override { return at; }
  void sleep(double seconds) override {
    slept.push_back(seconds);
    // A negative request is recorded but does not turn the clock back.
    if (seconds > 0) at += seconds;
  }
  double at = 100.0;
  std::vector<double> slept;
};

TEST(EngineTest, TheRealLoopMeasuresFramesWithItsClockAndPacesThem) {
  Engine engine;
  ScriptedClock clock;
  std::vector<double> deltas;
  engine.addHook(FrameHook::Input, [&](const Time& t) { deltas.push_back(t.unscaledDeltaTime()); });
  engine.addHook(FrameHook::Draw, [&](const Time&) { clock.at += 0.004; });  // drawing takes 4 ms
  engine.time().setTimeScale(0.5);
  std::int64_t ran = engine.runRealtime(clock, 0.01, [&] { return engine.time().frameCount() == 3; });
  EXPECT_EQ(ran, 3);
  ASSERT_EQ(deltas.size(), 3u);
  // The first frame has no earlier one to measure from. Later frames take 0.004 of drawing plus
  // 0.006 of sleep, which is 0.01.
  EXPECT_NEAR(deltas[0], 0.0, 1e-9);
  EXPECT_NEAR(deltas[1], 0.01, 1e-9);
  EXPECT_NEAR(deltas[2], 0.01, 1e-9);
  // Half of 0.01, as the time scale applies to deltaTime but not to unscaledDeltaTime.
  EXPECT_NEAR(engine.time().deltaTime(), 0.005, 1e-9);
  // Three frames have two pauses between them; the loop ends without pacing the last.
  ASSERT_EQ(clock.slept.size(), 2u);
  EXPECT_NEAR(clock.slept[0], 0.006, 1e-9);
}

TEST(EngineTest, TimeRefusesSettingsThatWouldBreakTheClock) {
  Time time;
  log::startCapture();
  for (double bad :
       {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    time.setTimeScale(bad);
    time.setFixedDeltaTime(bad);
  }
  time.setFixedDeltaTime(0.0);  // zero steps would never end the accumulator loop
  // Refused values leave the defaults in place. A time scale of 0 is valid, as the step table
  // above shows.
  EXPECT_EQ(time.timeScale(), 1.0);
  EXPECT_EQ(time.fixedDeltaTime(), 0.02);
  EXPECT_TRUE(log::capturedContains("Time: refused fixed delta time"));
  log::stopCapture();
  // A negative frame time counts as 0, yet the frame itself is still counted.
  time.beginFrame(-5.0);
  EXPECT_EQ(time.deltaTime(), 0.0);
  EXPECT_EQ(time.frameCount(), 1);
}

}  // namespace
}  // namespace dojo::platform
