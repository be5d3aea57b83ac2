// Owns timed sequences and resumes them at the frame stages the engine calls. Every component
// has one (Component::sequences()); the engine has one for sequences that belong to no object.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sequences/Sequence.h"

namespace dojo::platform {

class Time;

// Names one started sequence of one runner; stays harmless after the sequence has ended.
struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

class SequenceRunner {
 public:
  explicit SequenceRunner(const Time& time);
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;
  ~SequenceRunner();  // stops every sequence

  // Runs the sequence at once up to its first wait and keeps it until it ends or is stopped.
  SequenceHandle start(Sequence sequence);
  // Destroys the sequence's coroutine frame (and those of the children it waits on). A sequence
  // that stops itself (or all) runs on to its next wait and is destroyed there.
  void stop(SequenceHandle handle);
  void stopAll();
  bool isRunning(SequenceHandle handle) const;
  std::size_t runningCount() const;

  // The engine's side: resume every sequence whose wait ends at this stage.
  void resume(SequenceStage stage);

  const Time& time() const { return time_; }
  // The stage being resumed right now, if any.
  std::optional<SequenceStage> stage() const { return stage_; }

 private:
  struct Entry {
    std::uint64_t id = 0;
    std::coroutine_handle<SequencePromise> root;  // empty once destroyed
    bool executing = false;
    bool stopped = false;
  };

  void run(std::size_t index, std::coroutine_handle<SequencePromise> coroutine);
  void destroy(std::size_t index);
  void stopAt(std::size_t index);
  void compact();
  const Entry* find(SequenceHandle handle) const;

  const Time& time_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 0;
  int executing_ = 0;
  std::optional<SequenceStage> stage_;
};

}  // namespace dojo::platform
