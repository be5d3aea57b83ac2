// An object template: a factory plus the data it builds from. Every instance is a new object
// named after the template with the suffix "(Clone)"; its components wake only once the whole
// clone is built. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace dojo::platform {

class Object;
class Scene;
struct Transform;

inline constexpr std::string_view cloneSuffix = "(Clone)";

// "Grunt(Clone)" → "Grunt"; other names unchanged.
std::string_view withoutCloneSuffix(std::string_view name);

class Template {
 public:
  // Adds the components and children to the fresh clone (already named and placed).
  using Build = std::function<void(Object& clone)>;

  Template() = default;  // the missing template: false, and its clones are bare objects
  Template(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}

  // A factory that builds from its own copy of data: fill(clone, data).
  template <class Data, class Fill>
  static Template withData(std::string name, Data data, Fill fill) {
    auto shared = std::make_shared<const Data>(std::move(data));
    Template made(std::move(name), [shared, fill = std::move(fill)](Object& clone) { fill(clone, *shared); });
    made.data_ = shared;
    made.dataType_ = &typeid(Data);
    return made;
  }

  const std::string& name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(build_); }
  // The data given to withData, when it is of type Data.
  template <class Data>
  const Data* data() const {
    return dataType_ != nullptr && *dataType_ == typeid(Data) ? static_cast<const Data*>(data_.get())
                                                              : nullptr;
  }

  Object& instantiate(Scene& scene) const;
  Object& instantiate(Object& parent) const;
  // The clone's own transform is replaced by `at` after building, before anything wakes.
  Object& instantiate(Scene& scene, const Transform& at) const;
  Object& instantiate(Object& parent, const Transform& at) const;

 private:
  Object& build(Scene& scene, Object* parent, const Transform* at) const;

  std::string name_;
  Build build_;
  std::shared_ptr<const void> data_;
  const std::type_info* dataType_ = nullptr;
};

}  // namespace dojo::platform
