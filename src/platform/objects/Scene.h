// A named scene: owns its root objects (which own their children). Made and unloaded by the
// SceneManager; its objects receive calls only while it is loaded. Main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dojo::platform {

class Engine;
class Object;
class SceneManager;

class Scene {
 public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  // Active (or the persistent scene): its objects are awake and receive calls. A scene being
  // built in the background is not loaded yet.
  bool isLoaded() const { return loaded_ && !unloading_; }

  Object& createObject(std::string name);
  std::size_t rootCount() const { return roots_.size(); }
  Object& root(std::size_t index) const { return *roots_.at(index); }
  // The first object of that name, roots first and depth first, active or not; objects waiting
  // to be destroyed are skipped. Null when there is none.
  Object* find(std::string_view name) const;
  // Every object, depth first in hierarchy order, including those waiting to be destroyed.
  std::vector<Object*> objects() const;

  // Called after the scene's objects have been destroyed when it unloads: the place to clear a
  // scene-wide static `instance` that is not a SceneSingleton.
  void addUnloadHook(std::function<void()> hook);

  SceneManager& manager() const { return manager_; }
  Engine& engine() const;

 private:
  friend class Object;
  friend class SceneManager;

  Scene(SceneManager& manager, std::string name);
  Object* adopt(std::unique_ptr<Object> root);
  std::unique_ptr<Object> release(Object& root);

  SceneManager& manager_;
  std::string name_;
  bool loaded_ = false;
  bool unloading_ = false;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<std::function<void()>> unloadHooks_;
};

}  // namespace dojo::platform
