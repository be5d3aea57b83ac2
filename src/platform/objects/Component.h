// Behaviour attached to an Object. The engine calls the hooks in this fixed order:
//
//   awake        once, when the object is complete and active in the hierarchy of a loaded scene:
//                right after addComponent, after a whole template clone has been built, or when
//                the scene that was built for it becomes the active one. For an inactive object it
//                waits until the object is first activated. It runs even for a disabled component.
//   onEnable     right after awake, and again whenever the component is enabled while its object
//                is active in the hierarchy.
//   start        once, before the component's first fixedUpdate or update, while it is enabled.
//   fixedUpdate  on every physics step (0..n per frame), before the frame's update.
//   update       once a frame; then the frame's sequences; then
//   lateUpdate   once a frame.
//   onDisable    when disabled or deactivated, and before onDestroy.
//   onDestroy    when destroyed: at the end of the frame in which Object::destroy was called, or
//                when the scene unloads. Only components whose awake ran get it.
//
// The component's timed sequences keep running while it is disabled; they are stopped when its
// object is deactivated or destroyed. Main thread only.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sequences/Sequence.h"
#include "platform/sequences/SequenceRunner.h"

namespace dojo::platform {

class Engine;
class Object;
class Scene;
class Time;

class Component {
 public:
  using MessageHandler = std::function<void(const std::any& argument)>;

  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // Not available in the constructor: the component is attached after it is made.
  Object& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;
  Time& time() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, awake and on an object active in the hierarchy: what update needs.
  bool isActiveAndEnabled() const { return enabledNow_; }
  bool isAwake() const { return awoken_; }

  // This component's timed sequences.
  SequenceRunner& sequences();
  SequenceHandle startSequence(Sequence sequence) { return sequences().start(std::move(sequence)); }
  void stopSequence(SequenceHandle handle);
  void stopAllSequences();

  // Handles the notification sent by this name (see Messages.h); a second handler replaces the first.
  void onMessage(std::string message, MessageHandler handler);
  void onMessage(std::string message, std::function<void()> handler);
  // False when this component has no handler for it.
  bool receive(std::string_view message, const std::any& argument);

 protected:
  Component() = default;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class Object;
  friend class SceneManager;
  friend class Engine;

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledNow_ = false;  // onEnable called, onDisable not yet
  bool started_ = false;
  std::unique_ptr<SequenceRunner> sequences_;
  std::vector<std::pair<std::string, MessageHandler>> handlers_;
};

}  // namespace dojo::platform
