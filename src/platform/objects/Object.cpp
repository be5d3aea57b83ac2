/*
 * Keeps the object tree consistent while objects are created, moved, switched on or off and marked
 * for destruction. A change of activity, parent, components or destruction is written to the
 * object's own fields first and then passed to the SceneManager, which works out the component
 * callbacks from the new state. Active and destroying states are not copied to children but found
 * by climbing parent_.
 */
#include "platform/objects/Object.h"

#include <algorithm>

#include "platform/helpers/Log.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"

namespace dojo::platform {
namespace {

std::uint64_t destroyingChanges = 0;  // main thread only, like the objects

}  // namespace

std::uint64_t Object::destroyingVersion() { return destroyingChanges; }

Object::Object(Scene& scene, Object* parent, std::string name)
    : scene_(&scene), parent_(parent), name_(std::move(name)) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o != nullptr; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

void Object::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  scene_->manager().refresh(*this);
}

Engine& Object::engine() const { return scene_->engine(); }

Object& Object::createChild(std::string name) {
  children_.push_back(std::unique_ptr<Object>(new Object(*scene_, this, std::move(name))));
  return *children_.back();
}

void Object::setParent(Object* newParent) {
  if (newParent == parent_) return;
  ++destroyingChanges;
  for (const Object* o = newParent; o != nullptr; o = o->parent_) {
    if (o == this) {
      log::error("Object: " + name_ + " cannot become a child of itself or of its own descendant");
      return;
    }
  }
  // Holds the object between the two lists; erasing the slot while it still owned the object would
  // delete this.
  std::unique_ptr<Object> self;
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    self = std::move(*it);
    siblings.erase(it);
  } else {
    self = scene_->release(*this);
  }
  parent_ = newParent;
  if (newParent != nullptr) {
    newParent->children_.push_back(std::move(self));
    // newParent may belong to another scene, so the whole moved tree gets its scene_.
    setSceneOfTree(*newParent->scene_);
  } else {
    scene_->adopt(std::move(self));
  }
  scene_->manager().refresh(*this);
}

Object* Object::findChild(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    // For "arm/hand" the first round looks for "arm" and leaves "hand"; the next finds no slash
    // and leaves nothing, which ends the walk.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto it = std::find_if(at->children_.begin(), at->children_.end(),
                           [&](const auto& c) { return c->name_ == step && !c->destroyRequested_; });
    if (it == at->children_.end()) return nullptr;
    at = it->get();
  }
  // An empty path never leaves this and gives null.
  return at == this ? nullptr : const_cast<Object*>(at);
}

void Object::destroy() {
  if (destroyRequested_) return;
  ++destroyingChanges;
  destroyRequested_ = true;
  scene_->manager().requestDestroy(*this);
}

bool Object::isDestroying() const {
  for (const Object* o = this; o != nullptr; o = o->parent_) {
    if (o->destroyRequested_) return true;
  }
  return false;
}

void Object::attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  components_.push_back(std::move(component));
  // Outside a CreationBatch this can run awake and onEnable before addComponent returns; object_
  // is set by then because refresh reads it.
  scene_->manager().refresh(*components_.back());
}

void Object::setSceneOfTree(Scene& scene) {
  scene_ = &scene;
  for (auto& c : children_) c->setSceneOfTree(scene);
}

}  // namespace dojo::platform
