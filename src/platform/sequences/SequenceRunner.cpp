/*
 * Keeps each started coroutine in entries_, runs it, and in every resume pass continues the leaves
 * whose waits are ready at that stage. Sequence code can call back into the runner at nearly any
 * point, so entries are addressed by index, a destroyed one only has its root cleared, and compact
 * removes it once no pass or run is active. A coroutine that is executing is marked as stopped and
 * destroyed after it has suspended.
 */
#include "platform/sequences/SequenceRunner.h"

#include <algorithm>
#include <string>

#include "platform/helpers/Log.h"
#include "platform/objects/Time.h"

namespace dojo::platform {

SequenceRunner::SequenceRunner(const Time& time) : time_(time) {}

SequenceRunner::~SequenceRunner() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].root) destroy(i);
  }
}

SequenceHandle SequenceRunner::start(Sequence sequence) {
  std::coroutine_handle<SequencePromise> root = sequence.release();
  if (!root) return {};
  SequencePromise& promise = root.promise();
  promise.runner = this;
  promise.root = root;
  promise.leaf = root;
  promise.logicalTime = time_.time();
  promise.logicalRealTime = time_.unscaledTime();
  // Counting up before use makes the first id 1, which keeps 0 for the empty handle.
  SequenceHandle handle{++nextId_};
  entries_.push_back({handle.id, root});
  // The entry is added before the first run so that the sequence can already be found and stopped
  // from within. It may also end during this call, in which case the returned handle names a
  // sequence that is no longer running.
  run(entries_.size() - 1, root);
  compact();
  return handle;
}

void SequenceRunner::stop(SequenceHandle handle) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].root && entries_[i].id == handle.id) {
      stopAt(i);
      break;
    }
  }
  compact();
}

void SequenceRunner::stopAll() {
  // By index: a destroyed frame's locals may start or stop sequences of this runner.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].root) stopAt(i);
  }
  compact();
}

bool SequenceRunner::isRunning(SequenceHandle handle) const {
  const Entry* entry = find(handle);
  // A sequence that was stopped while executing still has its frame, but already counts as not
  // running.
  return entry != nullptr && !entry->stopped;
}

std::size_t SequenceRunner::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.root && !e.stopped; }));
}

void SequenceRunner::resume(SequenceStage stage) {
  if (stage_) {
    log::error("SequenceRunner: a resume pass was started inside another one and skipped");
    return;
  }
  // While this is set, nested passes are refused and compact leaves entries_ alone, so the index i
  // keeps naming the same entry.
  stage_ = stage;
  // Sequences started during the pass are seen too; their waits decide whether they go on.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    // An entry can be executing here when its sequence, running from start(), triggered this pass
    // itself; resuming a coroutine that is not suspended is undefined behaviour.
    if (!entry.root || entry.stopped || entry.executing) continue;
    std::coroutine_handle<SequencePromise> leaf = entry.root.promise().leaf;
    SequenceWait* wait = leaf.promise().waiting;
    if (wait == nullptr || !wait->readyAt(stage, time_)) continue;
    // The clocks are settled and the pointer cleared before resuming, because the wait object is
    // gone once the coroutine goes on, and the sequence may register its next wait during the run.
    wait->settle(leaf.promise(), time_);
    leaf.promise().waiting = nullptr;
    run(i, leaf);
  }
  stage_.reset();
  compact();
}

void SequenceRunner::run(std::size_t index, std::coroutine_handle<SequencePromise> coroutine) {
  entries_[index].executing = true;
  ++executing_;
  coroutine.resume();
  --executing_;
  // entries_ may have grown (and moved) while the sequence ran: index again.
  Entry& entry = entries_[index];
  entry.executing = false;
  // An exception that no sequence in the chain handled has reached the root's promise by now. It
  // is logged here and goes no further, so the other sequences still get their turn.
  if (entry.root.done()) {
    if (std::exception_ptr failure = entry.root.promise().exception) {
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& e) {
        log::error(std::string("Sequence ended by an exception: ") + e.what());
      } catch (...) {
        log::error("Sequence ended by an unknown exception");
      }
    }
    destroy(index);
  } else if (entry.stopped) {
    destroy(index);
  }
}

void SequenceRunner::destroy(std::size_t index) {
  // Cleared first: the frame's destructors may call back into this runner.
  std::coroutine_handle<SequencePromise> root = std::exchange(entries_[index].root, {});
  // Only the root needs destroying: each awaited child is owned by a ChildSequenceWait inside its
  // parent's frame and goes with it.
  root.destroy();
}

void SequenceRunner::stopAt(std::size_t index) {
  // Destroying a coroutine that is not suspended is undefined behaviour, so run() does it after
  // control has come back.
  if (entries_[index].executing) {
    entries_[index].stopped = true;
  } else {
    destroy(index);
  }
}

void SequenceRunner::compact() {
  // Erasing shifts later entries, which would invalidate the indices held by an active pass or by
  // nested runs.
  if (stage_ || executing_ > 0) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.root; });
}

const SequenceRunner::Entry* SequenceRunner::find(SequenceHandle handle) const {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.root && e.id == handle.id; });
  return it == entries_.end() ? nullptr : &*it;
}

}  // namespace dojo::platform
