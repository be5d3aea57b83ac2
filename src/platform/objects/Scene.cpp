/*
 * Owns the root list and searches or lists the tree below it. New objects and roots moved in from
 * elsewhere both enter through adopt, while release hands a root's ownership back to the caller
 * for a move or for destruction.
 */
#include "platform/objects/Scene.h"

#include <algorithm>

#include "platform/objects/Object.h"
#include "platform/objects/SceneManager.h"

namespace dojo::platform {
namespace {

Object* findIn(const Object& object, std::string_view name) {
  // Ends the search of the whole subtree, since descendants of a destroyed object count as
  // destroying too.
  if (object.isDestroying()) return nullptr;
  if (object.name() == name) return const_cast<Object*>(&object);
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    if (Object* found = findIn(object.child(i), name)) return found;
  }
  return nullptr;
}

void collect(Object& object, std::vector<Object*>& into) {
  into.push_back(&object);
  for (std::size_t i = 0; i < object.childCount(); ++i) collect(object.child(i), into);
}

}  // namespace

Scene::Scene(SceneManager& manager, std::string name) : manager_(manager), name_(std::move(name)) {}

Scene::~Scene() = default;

Object& Scene::createObject(std::string name) {
  return *adopt(std::unique_ptr<Object>(new Object(*this, nullptr, std::move(name))));
}

Object* Scene::find(std::string_view name) const {
  for (const auto& root : roots_) {
    if (Object* found = findIn(*root, name)) return found;
  }
  return nullptr;
}

std::vector<Object*> Scene::objects() const {
  std::vector<Object*> all;
  for (const auto& root : roots_) collect(*root, all);
  return all;
}

void Scene::addUnloadHook(std::function<void()> hook) { unloadHooks_.push_back(std::move(hook)); }

Engine& Scene::engine() const { return manager_.engine(); }

Object* Scene::adopt(std::unique_ptr<Object> root) {
  root->parent_ = nullptr;
  // Covers a tree coming from another scene, whose descendants still point at the old one.
  root->setSceneOfTree(*this);
  roots_.push_back(std::move(root));
  return roots_.back().get();
}

// Needs an object that is in roots_. Its scene_ keeps pointing here until adopt or setSceneOfTree
// rewrites it.
std::unique_ptr<Object> Scene::release(Object& root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
  std::unique_ptr<Object> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

}  // namespace dojo::platform
