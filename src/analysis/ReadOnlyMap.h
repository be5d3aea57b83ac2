// A key -> value view over a map owned by another object (onsets, beats, loudness changes):
// consumers and the cache read through it; every mutating operation fails.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "analysis/SortedMap.h"

namespace dojo::analysis {

// Raised by the mutating operations of a read-only view.
class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class K, class V>
class ReadOnlyMap {
 public:
  ReadOnlyMap() = default;
  explicit ReadOnlyMap(const SortedMap<K, V>& map) : map_(&map) {}

  // Throws std::out_of_range for a missing key.
  const V& at(const K& key) const {
    const V* value = tryGet(key);
    if (!value) throw std::out_of_range("key not found");
    return *value;
  }
  const V* tryGet(const K& key) const { return map_ ? map_->find(key) : nullptr; }
  bool containsKey(const K& key) const { return tryGet(key) != nullptr; }
  std::size_t count() const { return map_ ? map_->size() : 0; }
  std::vector<K> keys() const {
    std::vector<K> out;
    for (const auto& [k, v] : *this) out.push_back(k);
    return out;
  }
  std::vector<V> values() const {
    std::vector<V> out;
    for (const auto& [k, v] : *this) out.push_back(v);
    return out;
  }
  auto begin() const { return map_ ? map_->begin() : empty().begin(); }
  auto end() const { return map_ ? map_->end() : empty().end(); }

  [[noreturn]] void add(const K&, const V&) const { readOnly(); }
  [[noreturn]] void set(const K&, const V&) const { readOnly(); }
  [[noreturn]] void remove(const K&) const { readOnly(); }
  [[noreturn]] void clear() const { readOnly(); }

 private:
  [[noreturn]] static void readOnly() { throw NotSupportedError("This dictionary is read-only"); }
  static const SortedMap<K, V>& empty() {
    static const SortedMap<K, V> none;
    return none;
  }

  const SortedMap<K, V>* map_ = nullptr;
};

}  // namespace dojo::analysis
