// A read-only, live view of a list owned by another object: values the owner writes later, and
// a resize at the start of a new track, show through. Copying the view never copies the list.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace dojo::analysis {

template <class T>
class ListView {
 public:
  ListView() = default;
  explicit ListView(const std::vector<T>& list) : list_(&list) {}

  std::size_t size() const { return list_ ? list_->size() : 0; }
  bool empty() const { return size() == 0; }
  const T& operator[](std::size_t i) const { return (*list_)[i]; }
  std::span<const T> span() const { return list_ ? std::span<const T>(*list_) : std::span<const T>(); }
  auto begin() const { return span().begin(); }
  auto end() const { return span().end(); }

 private:
  const std::vector<T>* list_ = nullptr;
};

}  // namespace dojo::analysis
