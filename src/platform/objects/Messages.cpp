/*
 * Delivers a named message by offering it to the awake components of an object and counting those
 * that had a handler. Both broadcasts pass an object list to sendToAll, which adds up the results
 * of sendMessage: objects with 2, 0 and 1 handling components give 3.
 */
#include "platform/objects/Messages.h"

#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"

namespace dojo::platform {
namespace {

std::size_t sendToAll(const std::vector<Object*>& objects, std::string_view message,
                      const std::any& argument) {
  std::size_t handled = 0;
  // Handlers may create or destroy objects; destroyed ones stay in memory until the frame ends.
  for (Object* object : objects) handled += sendMessage(*object, message, argument);
  return handled;
}

}  // namespace

std::size_t sendMessage(Object& object, std::string_view message, const std::any& argument) {
  if (!object.activeInHierarchy() || object.isDestroying() || !object.scene().isLoaded()) return 0;
  // Listed before any handler runs, so a component that a handler adds does not get this message.
  std::vector<Component*> components;
  for (std::size_t i = 0; i < object.componentCount(); ++i) components.push_back(&object.component(i));
  std::size_t handled = 0;
  for (Component* c : components) {
    if (c->isAwake() && c->receive(message, argument)) ++handled;
  }
  return handled;
}

std::size_t broadcast(Scene& scene, std::string_view message, const std::any& argument) {
  return sendToAll(scene.objects(), message, argument);
}

std::size_t broadcast(SceneManager& scenes, std::string_view message, const std::any& argument) {
  return sendToAll(scenes.liveObjects(), message, argument);
}

}  // namespace dojo::platform
