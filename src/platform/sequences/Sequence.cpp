/*
 * Decides when a coroutine suspends, when it may go on, and which coroutine runs next. A wait's
 * await_suspend either lets the sequence continue at once or leaves itself in the promise's
 * waiting field, where the runner later tests it with readyAt, settles the clocks and resumes.
 * Awaited children form a chain whose root promise holds the runner and the innermost coroutine,
 * the leaf. The logical clocks travel down that chain when a child starts and back up when it
 * ends.
 */
#include "platform/sequences/Sequence.h"

#include "platform/objects/Time.h"
#include "platform/sequences/SequenceRunner.h"

namespace dojo::platform {
namespace {

// Frame times such as 0.1 do not sum exactly; a wait due at 0.5 must end in the frame at 0.5.
constexpr double dueSlack = 1e-9;

}  // namespace

Sequence::Sequence(Sequence&& other) noexcept : handle_(other.release()) {}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.release();
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

// Emptying handle_ passes on the duty to destroy the frame: the destructor of the emptied Sequence
// then does nothing.
std::coroutine_handle<SequencePromise> Sequence::release() { return std::exchange(handle_, {}); }

bool SequenceWait::await_suspend(std::coroutine_handle<SequencePromise> sequence) {
  SequencePromise& promise = sequence.promise();
  const SequenceRunner& runner = *promise.root.promise().runner;
  const Time& time = runner.time();
  switch (kind_) {
    case Kind::Seconds:
    case Kind::RealSeconds: {
      bool real = kind_ == Kind::RealSeconds;
      double& logical = real ? promise.logicalRealTime : promise.logicalTime;
      double now = real ? time.unscaledTime() : time.time();
      // Counting from logical rather than now lets late sequences catch up. With waits of 0.1 from
      // 0 and a frame at 0.25, the first wait ends with logical at 0.1, the second is due at 0.2
      // and passes at once, and the third is due at 0.3 and suspends.
      due_ = logical + seconds_;
      // A wait too short to move the clock would let a loop spin within one frame.
      if (!(due_ > logical)) {
        // Zero, negative and NaN durations all end up here, because the negated comparison is also
        // true for NaN. As a NextFrame wait, it later settles both clocks to the current time
        // instead of to due_.
        kind_ = Kind::NextFrame;
        mark_ = time.frameCount();
        break;
      }
      if (due_ <= now + dueSlack) {
        logical = due_;
        return false;
      }
      break;
    }
    case Kind::NextFrame:
      mark_ = time.frameCount();
      break;
    case Kind::EndOfFrame:
      mark_ = time.frameCount();
      // A wait begun earlier in the frame may end in this frame's EndOfFrame stage. One begun
      // during that stage needs a higher frame count, or a sequence started in the pass could be
      // resumed again by the same pass.
      beganAtEndOfFrame_ = runner.stage() == SequenceStage::EndOfFrame;
      break;
    case Kind::PhysicsStep:
      mark_ = time.physicsStepCount();
      break;
    case Kind::Until:
      // An empty predicate counts as true and never suspends, which is why readyAt can call
      // predicate_ without testing it.
      if (!predicate_ || predicate_()) {
        promise.logicalTime = time.time();
        promise.logicalRealTime = time.unscaledTime();
        return false;
      }
      break;
  }
  // The wait object lives in the suspended coroutine's frame, so this pointer holds only until the
  // sequence is resumed or destroyed.
  promise.waiting = this;
  return true;
}

bool SequenceWait::readyAt(SequenceStage stage, const Time& time) const {
  switch (kind_) {
    case Kind::Seconds:
      return stage == SequenceStage::Frame && time.time() + dueSlack >= due_;
    case Kind::RealSeconds:
      return stage == SequenceStage::Frame && time.unscaledTime() + dueSlack >= due_;
    case Kind::NextFrame:
      return stage == SequenceStage::Frame && time.frameCount() > mark_;
    case Kind::EndOfFrame:
      return stage == SequenceStage::EndOfFrame && (time.frameCount() > mark_ || !beganAtEndOfFrame_);
    case Kind::PhysicsStep:
      return stage == SequenceStage::PhysicsStep && time.physicsStepCount() > mark_;
    case Kind::Until:
      return stage == SequenceStage::Frame && predicate_();
  }
  return false;
}

void SequenceWait::settle(SequencePromise& sequence, const Time& time) const {
  // Only the clock the wait ran on is set to the due moment; the other takes the current time. A
  // Seconds wait due at 0.5 but resumed at 0.53 leaves logicalTime at 0.5, so a following wait of
  // 0.1 is due at 0.6, not 0.63.
  sequence.logicalTime = kind_ == Kind::Seconds ? due_ : time.time();
  sequence.logicalRealTime = kind_ == Kind::RealSeconds ? due_ : time.unscaledTime();
}

SequenceWait seconds(double duration) { return {SequenceWait::Kind::Seconds, duration}; }
SequenceWait realSeconds(double duration) { return {SequenceWait::Kind::RealSeconds, duration}; }
SequenceWait nextFrame() { return {SequenceWait::Kind::NextFrame, 0.0}; }
SequenceWait endOfFrame() { return {SequenceWait::Kind::EndOfFrame, 0.0}; }
SequenceWait physicsStep() { return {SequenceWait::Kind::PhysicsStep, 0.0}; }
SequenceWait until(std::function<bool()> condition) {
  return {SequenceWait::Kind::Until, 0.0, std::move(condition)};
}

std::coroutine_handle<> ChildSequenceWait::await_suspend(
    std::coroutine_handle<SequencePromise> parent) noexcept {
  std::coroutine_handle<SequencePromise> child = child_.handle_;
  SequencePromise& outer = parent.promise();
  SequencePromise& inner = child.promise();
  inner.parent = parent;
  inner.root = outer.root;
  inner.logicalTime = outer.logicalTime;
  inner.logicalRealTime = outer.logicalRealTime;
  // The runner resumes the leaf, so the child must be registered before it runs. Returning its
  // handle starts it directly, while child_ in the parent's frame keeps owning it.
  outer.root.promise().leaf = child;
  return child;
}

void ChildSequenceWait::await_resume() const {
  if (child_ && child_.handle_.promise().exception)
    std::rethrow_exception(child_.handle_.promise().exception);
}

std::coroutine_handle<> SequenceFinalWait::await_suspend(
    std::coroutine_handle<SequencePromise> finished) noexcept {
  SequencePromise& done = finished.promise();
  // A sequence without a parent is the root: the no-op handle returns control to the runner's
  // resume call, which then finds the root done.
  if (!done.parent) return std::noop_coroutine();
  SequencePromise& parent = done.parent.promise();
  parent.logicalTime = done.logicalTime;
  parent.logicalRealTime = done.logicalRealTime;
  done.root.promise().leaf = done.parent;
  return done.parent;
}

}  // namespace dojo::platform
