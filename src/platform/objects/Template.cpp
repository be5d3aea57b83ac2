/*
 * Turns a template into objects: the four instantiate overloads differ only in where the clone
 * goes and whether its transform is set, and all end in build.
 */
#include "platform/objects/Template.h"

#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"

namespace dojo::platform {

std::string_view withoutCloneSuffix(std::string_view name) {
  // Removes one suffix only: "Grunt(Clone)(Clone)" gives "Grunt(Clone)".
  if (name.ends_with(cloneSuffix)) name.remove_suffix(cloneSuffix.size());
  return name;
}

Object& Template::instantiate(Scene& scene) const { return build(scene, nullptr, nullptr); }

Object& Template::instantiate(Object& parent) const { return build(parent.scene(), &parent, nullptr); }

Object& Template::instantiate(Scene& scene, const Transform& at) const { return build(scene, nullptr, &at); }

Object& Template::instantiate(Object& parent, const Transform& at) const {
  return build(parent.scene(), &parent, &at);
}

Object& Template::build(Scene& scene, Object* parent, const Transform* at) const {
  // Lives to the end of the function, so components wake after build_ and the transform below, or
  // later still if an outer batch is open.
  CreationBatch batch(scene.manager());
  std::string name = name_ + std::string(cloneSuffix);
  Object& clone =
      parent != nullptr ? parent->createChild(std::move(name)) : scene.createObject(std::move(name));
  if (build_) build_(clone);
  if (at != nullptr) clone.transform() = *at;
  return clone;
}

}  // namespace dojo::platform
