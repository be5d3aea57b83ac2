// Notifications sent by name ("OnReadyToPlay", "ChangedLanguage", "OnFileSelected") to the
// components of one object or of every object of a scene, with an optional argument. Components
// register handlers with Component::onMessage. Nobody handling it is no error. Main thread.
#pragma once

#include <any>
#include <cstddef>
#include <string_view>

namespace dojo::platform {

class Object;
class Scene;
class SceneManager;

// To the awake components of the object when it is active in the hierarchy (disabled components
// included, as they may be waiting for exactly this). Returns how many handled it.
std::size_t sendMessage(Object& object, std::string_view message, const std::any& argument = {});
// To every active object of the scene, in hierarchy order.
std::size_t broadcast(Scene& scene, std::string_view message, const std::any& argument = {});
// To every active object of the active scene, then to the persistent objects.
std::size_t broadcast(SceneManager& scenes, std::string_view message, const std::any& argument = {});

}  // namespace dojo::platform
