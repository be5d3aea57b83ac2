// A scene object: a name, an active flag, a local transform, a parent and children, and the
// components that give it behaviour. Its scene owns it; parents own their children. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/ComponentCast.h"
#include "platform/objects/Transform.h"

namespace dojo::platform {

class Engine;
class Scene;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return active_; }
  // Active itself and every ancestor active.
  bool activeInHierarchy() const;
  // Calls onEnable / onDisable on the components whose state changes (children included).
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  Object* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Object& child(std::size_t index) const { return *children_.at(index); }
  Object& createChild(std::string name);
  // Moves this object (with its children) under newParent, or to the roots of its scene when
  // null; the local transform is kept. Refused (logged) when newParent is this or a descendant.
  void setParent(Object* newParent);
  // A direct child by name, or a path of names "arm/hand" walking down; null when absent.
  Object* findChild(std::string_view path) const;

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    attach(std::move(component));
    return added;
  }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* found = componentAs<T>(c.get())) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* f = componentAs<T>(c.get())) found.push_back(f);
    }
    return found;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* getComponentInChildren() const {
    if (T* found = getComponent<T>()) return found;
    for (const auto& c : children_) {
      if (T* found = c->getComponentInChildren<T>()) return found;
    }
    return nullptr;
  }
  std::size_t componentCount() const { return components_.size(); }
  Component& component(std::size_t index) const { return *components_.at(index); }

  // Destroys this object and its children at the end of the frame. From now on it gets no
  // updates, sequences or messages and is not found by name.
  void destroy();
  // This object or an ancestor is waiting to be destroyed.
  bool isDestroying() const;
  // Changes whenever an object's isDestroying() may have turned true (a destroy, a move to
  // another parent), so a snapshot of live objects stays known to be live until then.
  static std::uint64_t destroyingVersion();

 private:
  friend class Scene;
  friend class SceneManager;

  Object(Scene& scene, Object* parent, std::string name);
  void attach(std::unique_ptr<Component> component);
  void setSceneOfTree(Scene& scene);

  Scene* scene_;
  Object* parent_;
  std::string name_;
  bool active_ = true;
  bool destroyRequested_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace dojo::platform
