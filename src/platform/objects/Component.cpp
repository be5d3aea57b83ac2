/*
 * Gives a component access to its surroundings through the object it is attached to, and keeps its
 * sequences and message handlers. Changes of the enabled flag are passed to the SceneManager.
 */
#include "platform/objects/Component.h"

#include <algorithm>

#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"

namespace dojo::platform {

Component::~Component() = default;

// This and the accessors below need object_ to be set, so they cannot be used before the component
// is attached.
Scene& Component::scene() const { return object_->scene(); }

Engine& Component::engine() const { return object_->engine(); }

Time& Component::time() const { return engine().time(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before attachment only the flag is stored, as there is no scene to tell yet.
  if (object_ != nullptr) scene().manager().refresh(*this);
}

SequenceRunner& Component::sequences() {
  // Made on first use, so the engine can skip components that never asked for a runner.
  if (!sequences_) sequences_ = std::make_unique<SequenceRunner>(time());
  return *sequences_;
}

void Component::stopSequence(SequenceHandle handle) {
  if (sequences_) sequences_->stop(handle);
}

void Component::stopAllSequences() {
  if (sequences_) sequences_->stopAll();
}

void Component::onMessage(std::string message, MessageHandler handler) {
  auto same =
      std::find_if(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h.first == message; });
  if (same != handlers_.end()) {
    same->second = std::move(handler);
  } else {
    handlers_.emplace_back(std::move(message), std::move(handler));
  }
}

void Component::onMessage(std::string message, std::function<void()> handler) {
  onMessage(std::move(message), [handler = std::move(handler)](const std::any&) { handler(); });
}

bool Component::receive(std::string_view message, const std::any& argument) {
  auto found =
      std::find_if(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h.first == message; });
  // An empty handler counts as none, so registering one switches the message off.
  if (found == handlers_.end() || !found->second) return false;
  // A copy: the handler may replace itself while it runs.
  MessageHandler handler = found->second;
  handler(argument);
  return true;
}

}  // namespace dojo::platform
