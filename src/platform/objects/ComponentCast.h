// The type test behind Object::getComponent: whether a component is a T (or derived from it),
// answered once per pair of types and remembered, since a dynamic_cast that fails compares
// type names. Per thread, so no lock is needed.
#pragma once

#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/objects/Component.h"

namespace dojo::platform {

template <class T>
T* componentAs(Component* component) {
  using Target = std::remove_cv_t<T>;
  struct Known {
    const std::type_info* type;
    bool converts;
  };
  thread_local std::vector<Known> known;
  const std::type_info* type = &typeid(*component);
  for (const Known& k : known) {
    if (k.type == type) return k.converts ? static_cast<T*>(component) : nullptr;
  }
  T* cast = dynamic_cast<Target*>(component);
  known.push_back({type, cast != nullptr});
  return cast;
}

}  // namespace dojo::platform
