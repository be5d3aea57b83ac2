// The engine: time, scenes and the frame loop. One frame runs, in this order:
//   input hooks → physics steps (for each: start, fixedUpdate, sequences waiting for a physics
//   step) → start → update → sequences → lateUpdate → audio hooks → draw hooks → sequences
//   waiting for the end of the frame → deferred destroys, background scene loading, scene switch.
// Headless runs use a fixed frame time; the real loop measures frames with a FrameClock. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/objects/SceneManager.h"
#include "platform/objects/Time.h"
#include "platform/sequences/SequenceRunner.h"

namespace dojo::platform {

class FrameClock;
class Component;

// The stages outside the object lifecycle that other engine pieces plug into.
enum class FrameHook { Input, Audio, Draw };

struct FrameHookId {
  std::uint64_t id = 0;
};

class Engine {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();  // unloads the scenes (onDisable, onDestroy) while time and sequences still exist

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  SceneManager& scenes() { return scenes_; }
  // Sequences that belong to no object (the engine's own, the command line's).
  SequenceRunner& sequences() { return sequences_; }

  FrameHookId addHook(FrameHook stage, std::function<void(const Time& time)> hook);
  void removeHook(FrameHookId id);

  // Runs one frame that took frameSeconds of wall (or fixed) time.
  void runFrame(double frameSeconds);
  // Runs frames of frameSeconds until maxFrames have run, quit was requested or, checked after
  // each frame, the condition holds. Returns the number of frames run.
  std::int64_t runHeadless(double frameSeconds, std::int64_t maxFrames,
                           const std::function<bool()>& until = {});
  // Runs frames timed by the clock until quit is requested (or the condition holds). With a
  // minimum frame time it sleeps away the rest of each shorter frame. Returns the frames run.
  std::int64_t runRealtime(FrameClock& clock, double minimumFrameSeconds = 0.0,
                           const std::function<bool()>& until = {});

  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Between the start of a frame and its scene switch.
  bool inFrame() const { return inFrame_; }

 private:
  struct Hook {
    FrameHookId id;
    FrameHook stage;
    std::function<void(const Time&)> call;
  };

  void callHooks(FrameHook stage);
  void collectComponents();
  void startPending();
  bool destroyedSinceSnapshot(const Component& c) const;
  template <class Call>
  void forEachEnabled(Call call);
  void resumeSequences(SequenceStage stage);

  Time time_;
  SequenceRunner sequences_{time_};
  std::vector<Hook> hooks_;
  std::uint64_t nextHookId_ = 0;
  bool callingHooks_ = false;
  std::vector<Object*> live_;             // the objects of the latest snapshot (a reused buffer)
  std::vector<Component*> components_;    // this stage's snapshot
  std::uint64_t snapshotDestroying_ = 0;  // Object::destroyingVersion() when it was taken
  std::vector<Component*> runners_;       // components with sequences, this stage
  bool inFrame_ = false;
  bool quitRequested_ = false;
  // Last: destroyed first, while everything its objects may reach is still there.
  SceneManager scenes_{*this};
};

}  // namespace dojo::platform
