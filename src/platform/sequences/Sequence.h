// Timed sequences: C++20 coroutines (return type Sequence) that wait for scaled or real seconds,
// the next frame, the end of the frame, the next physics step, a condition or another sequence.
// A SequenceRunner owns and resumes them. Main thread only.
//
//   Sequence LevelDirector::startPause() {
//     co_await seconds(beatDuration * 4);
//     co_await slowdown();   // another sequence; this one resumes when it has finished
//   }
//
// Waits count from the sequence's own logical time: the moment its previous wait was due, not
// the (later) frame in which it was resumed, so ten waits of 0.1 s end 1 s after the start
// whatever the frame time. A wait whose due moment has already passed goes on at once. Write
// sequences as functions taking their parameters by value: a coroutine lambda's captures die
// with the lambda object, not with the sequence.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace dojo::platform {

class SequenceRunner;
class Time;
struct SequencePromise;

// The points of a frame at which the runner resumes waiting sequences.
enum class SequenceStage { PhysicsStep, Frame, EndOfFrame };

class [[nodiscard]] Sequence {
 public:
  using promise_type = SequencePromise;

  Sequence() = default;
  Sequence(Sequence&& other) noexcept;
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  // A sequence that never ran (or was never handed to a runner) is simply dropped.
  ~Sequence();

  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  friend struct SequencePromise;
  friend class SequenceRunner;
  friend class ChildSequenceWait;
  explicit Sequence(std::coroutine_handle<SequencePromise> handle) : handle_(handle) {}
  std::coroutine_handle<SequencePromise> release();

  std::coroutine_handle<SequencePromise> handle_;
};

// What a sequence waits for; made by seconds(), realSeconds(), nextFrame(), endOfFrame(),
// physicsStep() and until().
class SequenceWait {
 public:
  enum class Kind { Seconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Until };

  SequenceWait(Kind kind, double seconds, std::function<bool()> predicate = {})
      : kind_(kind), seconds_(seconds), predicate_(std::move(predicate)) {}

  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<SequencePromise> sequence);
  void await_resume() const noexcept {}

 private:
  friend class SequenceRunner;
  bool readyAt(SequenceStage stage, const Time& time) const;
  // Moves the sequence's logical clocks to the moment this wait ended.
  void settle(SequencePromise& sequence, const Time& time) const;

  Kind kind_;
  double seconds_;
  std::function<bool()> predicate_;
  double due_ = 0.0;       // Seconds, RealSeconds: when it ends on that clock
  std::int64_t mark_ = 0;  // frame or physics-step count when it began
  bool beganAtEndOfFrame_ = false;
};

// Scaled seconds: stands still while the time scale is 0. Zero or less waits one frame.
SequenceWait seconds(double duration);
// Unscaled seconds: runs on while paused.
SequenceWait realSeconds(double duration);
// Resumes in the sequences stage of the next frame.
SequenceWait nextFrame();
// Resumes after drawing, in this frame (or the next when already at the end of a frame).
SequenceWait endOfFrame();
// Resumes after the next physics step's fixed updates (frames without a step do not count).
SequenceWait physicsStep();
// Goes on at once when the condition holds, otherwise checks it once a frame.
SequenceWait until(std::function<bool()> condition);

// co_await of another sequence: the child runs at once and the parent goes on when it ends.
class ChildSequenceWait {
 public:
  explicit ChildSequenceWait(Sequence child) : child_(std::move(child)) {}
  bool await_ready() const noexcept { return !child_; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<SequencePromise> parent) noexcept;
  void await_resume() const;  // passes on an exception the child did not handle

 private:
  Sequence child_;
};

struct SequenceFinalWait {
  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<SequencePromise> finished) noexcept;
  void await_resume() const noexcept {}
};

struct SequencePromise {
  Sequence get_return_object() noexcept {
    return Sequence(std::coroutine_handle<SequencePromise>::from_promise(*this));
  }
  std::suspend_always initial_suspend() noexcept { return {}; }
  SequenceFinalWait final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { exception = std::current_exception(); }

  // Only the engine's waits can be awaited: anything else would suspend with nobody to resume it.
  SequenceWait await_transform(SequenceWait wait) { return wait; }
  ChildSequenceWait await_transform(Sequence&& child) { return ChildSequenceWait(std::move(child)); }
  template <class Other>
  void await_transform(Other&&) = delete;

  SequenceRunner* runner = nullptr;               // on the root: the runner that resumes it
  std::coroutine_handle<SequencePromise> parent;  // the sequence awaiting this one, if any
  std::coroutine_handle<SequencePromise> root;    // the one the runner started
  std::coroutine_handle<SequencePromise> leaf;    // on the root: the innermost running child
  SequenceWait* waiting = nullptr;                // the wait it is suspended in
  double logicalTime = 0.0;                       // scaled clock
  double logicalRealTime = 0.0;                   // unscaled clock
  std::exception_ptr exception;
};

}  // namespace dojo::platform
