/*
 * Drives the frame loop by taking a snapshot of live components and calling their hooks stage by
 * stage, with sequences and outside hooks in between. Snapshots are raw pointers, retaken as
 * stages may create objects, and each component is checked again just before its call. Both run
 * loops do no more than feed runFrame with frame times and decide when to stop.
 */
#include "platform/objects/Engine.h"

#include <algorithm>

#include "platform/objects/Component.h"
#include "platform/objects/FrameClock.h"
#include "platform/objects/Object.h"

namespace dojo::platform {

Engine::Engine() = default;

Engine::~Engine() { sequences_.stopAll(); }

FrameHookId Engine::addHook(FrameHook stage, std::function<void(const Time&)> hook) {
  // Ids start at 1, which leaves 0 free to mark a removed hook.
  FrameHookId id{++nextHookId_};
  hooks_.push_back({id, stage, std::move(hook)});
  return id;
}

void Engine::removeHook(FrameHookId id) {
  auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id.id == id.id; });
  if (it == hooks_.end()) return;
  // A hook may remove itself (or another) while hooks are being called: forget it, erase later.
  if (callingHooks_) {
    it->id.id = 0;
  } else {
    hooks_.erase(it);
  }
}

void Engine::runFrame(double frameSeconds) {
  inFrame_ = true;
  time_.beginFrame(frameSeconds);
  callHooks(FrameHook::Input);
  while (time_.takePhysicsStep()) {
    // Taken afresh for each step, so objects created by the previous step take part in this one.
    collectComponents();
    startPending();
    forEachEnabled([](Component& c) { c.fixedUpdate(); });
    resumeSequences(SequenceStage::PhysicsStep);
  }
  collectComponents();
  startPending();
  forEachEnabled([](Component& c) { c.update(); });
  resumeSequences(SequenceStage::Frame);
  // No startPending follows, so a component first seen here gets its start, and with it
  // lateUpdate, in the next frame at the earliest.
  collectComponents();
  forEachEnabled([](Component& c) { c.lateUpdate(); });
  callHooks(FrameHook::Audio);
  callHooks(FrameHook::Draw);
  resumeSequences(SequenceStage::EndOfFrame);
  scenes_.endOfFrame();
  inFrame_ = false;
}

std::int64_t Engine::runHeadless(double frameSeconds, std::int64_t maxFrames,
                                 const std::function<bool()>& until) {
  std::int64_t ran = 0;
  while (ran < maxFrames && !quitRequested_) {
    runFrame(frameSeconds);
    ++ran;
    // Checked only after a frame, so a condition that already holds still lets one frame run.
    if (until && until()) break;
  }
  return ran;
}

std::int64_t Engine::runRealtime(FrameClock& clock, double minimumFrameSeconds,
                                 const std::function<bool()>& until) {
  std::int64_t ran = 0;
  double last = clock.now();
  while (!quitRequested_) {
    double begin = clock.now();
    // Measured from begin to begin, so the sleep is included: 0.010 s of work with a minimum of
    // 0.016 s sleeps 0.006 s, and the next frame is told about 0.016 s. The first frame gets
    // nearly 0.
    runFrame(begin - last);
    last = begin;
    ++ran;
    if (until && until()) break;
    if (minimumFrameSeconds > 0.0) clock.sleep(minimumFrameSeconds - (clock.now() - begin));
  }
  return ran;
}

void Engine::callHooks(FrameHook stage) {
  // Only the outermost call erases, since a nested one would shift the entries under the loop that
  // is still running.
  bool outer = !callingHooks_;
  callingHooks_ = true;
  for (std::size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].id.id != 0 && hooks_[i].stage == stage && hooks_[i].call) hooks_[i].call(time_);
  }
  if (outer) {
    callingHooks_ = false;
    std::erase_if(hooks_, [](const Hook& h) { return h.id.id == 0; });
  }
}

void Engine::collectComponents() {
  components_.clear();
  snapshotDestroying_ = Object::destroyingVersion();
  scenes_.collectLiveObjects(live_);
  for (Object* object : live_) {
    for (std::size_t i = 0; i < object->componentCount(); ++i) components_.push_back(&object->component(i));
  }
}

bool Engine::destroyedSinceSnapshot(const Component& c) const {
  // Every snapshot object was live when it was taken; only a later destroy or move can change that.
  return Object::destroyingVersion() != snapshotDestroying_ && c.object().isDestroying();
}

void Engine::startPending() {
  for (Component* c : components_) {
    if (c->enabledNow_ && !c->started_ && !destroyedSinceSnapshot(*c)) {
      c->started_ = true;
      c->start();
    }
  }
}

template <class Call>
void Engine::forEachEnabled(Call call) {
  // Components are only ever deleted at the end of the frame, so the snapshot stays valid; each
  // is asked again because an earlier one may have disabled or destroyed it.
  for (Component* c : components_) {
    if (c->enabledNow_ && c->started_ && !destroyedSinceSnapshot(*c)) call(*c);
  }
}

void Engine::resumeSequences(SequenceStage stage) {
  sequences_.resume(stage);
  runners_.clear();
  scenes_.collectLiveObjects(live_);
  for (Object* object : live_) {
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
      Component& c = object->component(i);
      // Reads the member directly, because calling sequences() would create a runner for every
      // component. The enabled state is not asked, so disabled components keep their sequences
      // running.
      if (c.sequences_ && c.awoken_) runners_.push_back(&c);
    }
  }
  // A separate pass, as a resumed sequence may change the objects being walked above.
  for (Component* c : runners_) {
    if (!c->object().isDestroying()) c->sequences_->resume(stage);
  }
}

}  // namespace dojo::platform
