/*
 * Tests coroutine sequences by starting them on an engine, running a set number of frames of a
 * chosen length and then looking at what the coroutines left behind: event strings, resumption
 * times, counters or flags. Rig writes stage marks into the same list as the coroutines' own
 * marks, so the entry before a mark tells where in the frame a resumption took place. FrameAlive
 * guards show when a coroutine frame is destroyed. The coroutines hold their recorders by
 * reference, so a recorder must outlive every resumption or guard that still writes to it.
 */
#include "platform/sequences/Sequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/helpers/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/sequences/SequenceRunner.h"

namespace dojo::platform {
namespace {

using Events = std::vector<std::string>;

// Marks the stages of every frame, so that a resumption can be placed exactly.
class StageMarks : public Component {
 public:
  explicit StageMarks(Events& events) : events_(events) {}
  // Called inside the update stage, just after that frame's update mark; left empty, it is
  // skipped.
  std::function<void()> onUpdate;

 protected:
  void fixedUpdate() override { events_.push_back("fixed " + frame()); }
  void update() override {
    events_.push_back("update " + frame());
    if (onUpdate) onUpdate();
  }
  void lateUpdate() override { events_.push_back("late " + frame()); }

 private:
  std::string frame() const { return std::to_string(time().frameCount()); }
  Events& events_;
};

// Frames of 0.1 s with two physics steps each; the draw hook marks drawing.
struct Rig {
  Rig() {
    engine.time().setFixedDeltaTime(0.05);
    marks = &engine.scenes().activeScene().createObject("marks").addComponent<StageMarks>(events);
    // The hook keeps a pointer to this Rig, so a Rig has to stay where it was built.
    engine.addHook(FrameHook::Draw,
                   [this](const Time& t) { events.push_back("draw " + std::to_string(t.frameCount())); });
  }
  // The event just before `mark`, or "" when there is none.
  std::string before(const std::string& mark) const {
    // Starts at 1 because the first event has none before it. Only the first occurrence of the
    // mark is looked at, so a repeated one has to be caught with count().
    for (std::size_t i = 1; i < events.size(); ++i) {
      if (events[i] == mark) return events[i - 1];
    }
    return "";
  }
  int count(const std::string& mark) const {
    return static_cast<int>(std::count(events.begin(), events.end(), mark));
  }

  Events events;  // outlives the engine, whose unloading still records
  Engine engine;
  StageMarks* marks = nullptr;
};

// Its destructor shows that the coroutine frame holding it was destroyed.
struct FrameAlive {
  explicit FrameAlive(bool& alive) : alive_(alive) { alive_ = true; }
  // A copy would clear the flag on its own destruction while the original still lived.
  FrameAlive(const FrameAlive&) = delete;
  FrameAlive& operator=(const FrameAlive&) = delete;
  ~FrameAlive() { alive_ = false; }
  bool& alive_;
};

// The wait and the mark are taken by value so that they live in the coroutine frame across the
// suspension; the caller's temporaries are gone by then.
Sequence markAfter(SequenceWait wait, Events& events, std::string mark) {
  co_await std::move(wait);
  events.push_back(std::move(mark));
}

Sequence parentOf(SequenceWait wait, Events& events) {
  co_await markAfter(std::move(wait), events, "child done");
  events.push_back("resumed");
}

TEST(SequenceTest, EveryWaitKindResumesAtItsStage) {
  struct Case {
    const char* name;
    std::function<Sequence(Rig&)> make;
    const char* mark;
    const char* after;
  };
  // Each row names a mark and the event that must stand directly before it. For 0.25 s the clock
  // reads 0.1, 0.2 and 0.3 after successive frames, so the wait is first over in frame 3, after
  // "update 3". The last two rows run the same pair of sequences: the child ends after "update 1",
  // and its parent goes on at once, with no stage mark between them.
  const std::vector<Case> cases = {
      {"seconds", [](Rig& r) { return markAfter(seconds(0.25), r.events, "resumed"); }, "resumed",
       "update 3"},
      {"real seconds", [](Rig& r) { return markAfter(realSeconds(0.25), r.events, "resumed"); }, "resumed",
       "update 3"},
      {"next frame", [](Rig& r) { return markAfter(nextFrame(), r.events, "resumed"); }, "resumed",
       "update 1"},
      {"end of frame", [](Rig& r) { return markAfter(endOfFrame(), r.events, "resumed"); }, "resumed",
       "draw 1"},
      {"physics step", [](Rig& r) { return markAfter(physicsStep(), r.events, "resumed"); }, "resumed",
       "fixed 1"},
      {"until",
       [](Rig& r) {
         // The flag is raised during the update of frame 3. Finding "flag" directly before
         // "resumed" shows that the condition is tested later in that same frame, before any
         // further stage mark.
         r.marks->onUpdate = [&r] { r.events.push_back(r.engine.time().frameCount() == 3 ? "flag" : "-"); };
         return markAfter(until([&r] { return r.count("flag") > 0; }), r.events, "resumed");
       },
       "resumed", "flag"},
      {"child ends", [](Rig& r) { return parentOf(nextFrame(), r.events); }, "child done", "update 1"},
      {"parent goes on with the child", [](Rig& r) { return parentOf(nextFrame(), r.events); }, "resumed",
       "child done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.engine.sequences().start(c.make(rig));
    rig.engine.runHeadless(0.1, 5);
    EXPECT_EQ(rig.before(c.mark), c.after);
    EXPECT_EQ(rig.count(c.mark), 1);
    EXPECT_EQ(rig.engine.sequences().runningCount(), 0u);
  }
}

Sequence twiceAtEndOfFrame(Events& events, const Time& time) {
  co_await endOfFrame();
  events.push_back("end " + std::to_string(time.frameCount()));
  co_await endOfFrame();
  events.push_back("end " + std::to_string(time.frameCount()));
}

// The inner sequence is started while frame 1 is already at its end, so its own wait must last
// until the end of frame 2. There it resumes after "end 2", behind the sequence that was started
// earlier.
Sequence startsAtEndOfFrame(Events& events, SequenceRunner& runner) {
  co_await endOfFrame();
  runner.start(markAfter(endOfFrame(), events, "started at the end"));
}

TEST(SequenceTest, EndOfFrameAwaitedAtTheEndOfAFrameMeansTheNextOne) {
  Rig rig;
  rig.engine.sequences().start(twiceAtEndOfFrame(rig.events, rig.engine.time()));
  rig.engine.sequences().start(startsAtEndOfFrame(rig.events, rig.engine.sequences()));
  rig.engine.runHeadless(0.1, 3);
  EXPECT_EQ(rig.before("end 1"), "draw 1");
  EXPECT_EQ(rig.before("end 2"), "draw 2");
  EXPECT_EQ(rig.before("started at the end"), "end 2");
}

Sequence chained(int waits, double each, std::vector<double>& resumedAt, const Time& time) {
  for (int i = 0; i < waits; ++i) {
    co_await seconds(each);
    resumedAt.push_back(time.time());
  }
}

// Every wait sits in a fresh child, so the exact due time has to survive the end of one child and
// the start of the next for the waits not to drift.
Sequence chainedInChildren(int waits, double each, std::vector<double>& resumedAt, const Time& time) {
  for (int i = 0; i < waits; ++i) co_await chained(1, each, resumedAt, time);
}

TEST(SequenceTest, ChainedWaitsDoNotDrift) {
  // 0.1 s waits in 0.03 s frames: resumed at frame ceil(k × 0.1 / 0.03), so the tenth wait ends
  // at 1.02 s, not at 40 frames (1.2 s) as waits counted from each resumption would.
  const double frame = 0.03;
  for (bool inChildren : {false, true}) {
    SCOPED_TRACE(inChildren ? "each wait in a child sequence" : "waits in one sequence");
    Engine engine;
    std::vector<double> resumedAt;
    engine.sequences().start(inChildren ? chainedInChildren(10, 0.1, resumedAt, engine.time())
                                        : chained(10, 0.1, resumedAt, engine.time()));
    engine.runHeadless(frame, 40);
    ASSERT_EQ(resumedAt.size(), 10u);
    for (int k = 1; k <= 10; ++k) {
      // For k = 2, 0.2 / 0.03 is 6.67, so frame 7 at 0.21 s is expected; counting from the first
      // resumption at 0.12 s would give 0.24 s. The 1e-9 keeps whole quotients whole: at k = 3 the
      // quotient is 10, and a rounding error just above it would otherwise be raised to 11.
      double expectedFrame = std::ceil(k * 0.1 / frame - 1e-9);
      EXPECT_NEAR(resumedAt[k - 1], expectedFrame * frame, 1e-9) << "wait " << k;
    }
  }
}

// Waits of 0.01 s fall due at 0.01, 0.02 and so on up to 0.05, so five of them end in the first
// 0.05 s frame, including the one due exactly at its end. The second frame takes the other five.
TEST(SequenceTest, WaitsShorterThanAFrameCatchUpWithinTheFrame) {
  Engine engine;
  std::vector<double> resumedAt;
  engine.sequences().start(chained(10, 0.01, resumedAt, engine.time()));
  engine.runHeadless(0.05, 1);
  EXPECT_EQ(resumedAt.size(), 5u);
  engine.runHeadless(0.05, 1);
  EXPECT_EQ(resumedAt.size(), 10u);
}

// Has no exit, so a zero wait that resumed within the same frame would keep this loop spinning and
// the frame would never finish.
Sequence zeroWaits(int& resumptions) {
  for (;;) {
    co_await seconds(0.0);
    ++resumptions;
  }
}

TEST(SequenceTest, AZeroWaitLastsOneFrame) {
  Engine engine;
  int resumptions = 0;
  engine.sequences().start(zeroWaits(resumptions));
  engine.runHeadless(0.1, 4);
  EXPECT_EQ(resumptions, 4);
}

// Ten paused frames pass 1 s of real time and no scaled time, so only the real wait ends. Once the
// scale is 1 again, two frames give 0.2 s, still short of 0.25 s, and the third reaches 0.3 s.
TEST(SequenceTest, ScaledWaitsStandStillWhilePaused) {
  Events events;  // outlives the engine, whose unloading still records
  Engine engine;
  engine.sequences().start(markAfter(seconds(0.25), events, "scaled"));
  engine.sequences().start(markAfter(realSeconds(0.25), events, "real"));
  engine.time().setTimeScale(0.0);
  engine.runHeadless(0.1, 10);
  EXPECT_EQ(events, Events{"real"});
  engine.time().setTimeScale(1.0);
  engine.runHeadless(0.1, 2);
  EXPECT_EQ(events, Events{"real"});
  engine.runHeadless(0.1, 1);
  EXPECT_EQ(events, (Events{"real", "scaled"}));
}

Sequence holds(bool& alive, SequenceWait wait, Events& events, std::string mark) {
  FrameAlive guard(alive);
  co_await std::move(wait);
  events.push_back(std::move(mark));
}

Sequence parentHolding(bool& parentAlive, bool& childAlive, Events& events) {
  FrameAlive guard(parentAlive);
  co_await holds(childAlive, seconds(1.0), events, "child");
  events.push_back("parent");
}

TEST(SequenceTest, StoppingDestroysTheCoroutineFrames) {
  Engine engine;
  SequenceRunner& runner = engine.sequences();
  Events events;
  bool a = false, b = false, parent = false, child = false;

  SequenceHandle first = runner.start(holds(a, seconds(0.5), events, "a"));
  SequenceHandle second = runner.start(holds(b, seconds(0.5), events, "b"));
  runner.stop(first);
  EXPECT_FALSE(a);
  EXPECT_FALSE(runner.isRunning(first));
  EXPECT_TRUE(runner.isRunning(second));
  runner.stop(first);  // stopping again, or after the end, does nothing
  engine.runHeadless(0.1, 5);
  EXPECT_EQ(events, Events{"b"});
  EXPECT_FALSE(b);

  // This sequence stays running beside the nested one, to show that stopping one handle leaves the
  // others alone.
  runner.start(holds(a, seconds(0.5), events, "a"));
  SequenceHandle nested = runner.start(parentHolding(parent, child, events));
  engine.runFrame(0.1);
  // Proves that both guards exist, so that the cleared flags below come from destruction and not
  // from bodies that never ran.
  ASSERT_TRUE(parent && child);
  runner.stop(nested);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  EXPECT_TRUE(a);

  runner.start(parentHolding(parent, child, events));
  runner.stopAll();
  EXPECT_FALSE(a || parent || child);
  EXPECT_EQ(runner.runningCount(), 0u);
  // Runs 2 s, longer than the 0.5 s and 1 s waits that were stopped, so a leftover sequence would
  // have added its mark.
  engine.runHeadless(0.1, 20);
  EXPECT_EQ(events, Events{"b"});
}

// A coroutine cannot be destroyed while it is executing, so stopAll() called from inside leaves
// this one running up to its next co_await. There it ends, and its guard clears the flag.
Sequence stopsItsOwnRunner(SequenceRunner& runner, bool& alive, Events& events) {
  FrameAlive guard(alive);
  co_await nextFrame();
  runner.stopAll();
  events.push_back("after stop");  // runs on to the next wait
  co_await nextFrame();
  events.push_back("never");
}

TEST(SequenceTest, ASequenceThatStopsItselfEndsAtItsNextWait) {
  Events events;  // outlives the engine, whose unloading still records
  Engine engine;
  bool alive = false, other = false;
  engine.sequences().start(stopsItsOwnRunner(engine.sequences(), alive, events));
  // Waits 5 s while only 0.5 s is run, so it cannot have ended through its own wait.
  engine.sequences().start(holds(other, seconds(5.0), events, "other"));
  engine.runHeadless(0.1, 5);
  EXPECT_EQ(events, Events{"after stop"});
  EXPECT_FALSE(alive);
  EXPECT_FALSE(other);
}

// Neither sequence can finish in the 0.2 s that are run, so it is the engine's destruction that
// clears the flags, for the nested child as well. The flags are declared outside the block because
// the guards write to them during that destruction.
TEST(SequenceTest, SuspendedSequencesGoWithTheirRunner) {
  bool alive = false, parent = false, child = false;
  Events events;
  {
    Engine engine;
    engine.sequences().start(holds(alive, seconds(10.0), events, "x"));
    engine.sequences().start(parentHolding(parent, child, events));
    engine.runHeadless(0.1, 2);
    ASSERT_TRUE(alive && parent && child);
  }
  EXPECT_FALSE(alive || parent || child);
}

Sequence throwsAfterAFrame() {
  co_await nextFrame();
  throw std::runtime_error("bad track");
}

// The child's exception comes out of the co_await expression, so an ordinary try block around it
// is enough.
Sequence catchesChild(Events& events) {
  try {
    co_await throwsAfterAFrame();
  } catch (const std::runtime_error& e) {
    events.push_back(e.what());
  }
}

// The same throwing coroutine runs once below a parent that catches it and once on its own. With
// no parent to receive it, the exception goes to the log and ends that sequence, while the frames
// carry on.
TEST(SequenceTest, ExceptionsReachTheParentOrTheLog) {
  Events events;  // outlives the engine, whose unloading still records
  Engine engine;
  log::startCapture();
  engine.sequences().start(catchesChild(events));
  engine.sequences().start(throwsAfterAFrame());
  engine.runHeadless(0.1, 2);
  EXPECT_EQ(events, Events{"bad track"});
  EXPECT_TRUE(log::capturedContains("Sequence ended by an exception: bad track"));
  EXPECT_EQ(engine.sequences().runningCount(), 0u);
  log::stopCapture();
}

class Blinker : public Component {
 public:
  bool* alive = nullptr;
  int ticks = 0;
  // The body dereferences alive, which must therefore be set before the sequence is started. The
  // loop never ends by itself, so the guard is cleared only when the coroutine frame is destroyed.
  Sequence blink() {
    FrameAlive guard(*alive);
    for (;;) {
      co_await nextFrame();
      ++ticks;
    }
  }
};

// Disabling the component lets the ticks go on, one per frame. Deactivating its object destroys
// the coroutine frame at once, and activating it again does not bring the sequence back: the count
// stays at 3 through three more frames.
TEST(SequenceTest, AComponentsSequencesRunWhileDisabledAndStopWhenItsObjectIsDeactivated) {
  Engine engine;
  bool alive = false;
  Object& object = engine.scenes().activeScene().createObject("blinker");
  Blinker& blinker = object.addComponent<Blinker>();
  blinker.alive = &alive;
  blinker.startSequence(blinker.blink());
  blinker.setEnabled(false);
  engine.runHeadless(0.1, 3);
  EXPECT_EQ(blinker.ticks, 3);
  object.setActive(false);
  EXPECT_FALSE(alive);
  object.setActive(true);
  engine.runHeadless(0.1, 3);
  EXPECT_EQ(blinker.ticks, 3);
}

}  // namespace
}  // namespace dojo::platform
