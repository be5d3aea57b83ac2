// A map from frame-like keys to values kept as one sorted array. Results are found in frame
// order, so inserting is an append within the reserved room: analysing a frame allocates nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace dojo::analysis {

template <class K, class V>
class SortedMap {
 public:
  using Entry = std::pair<K, V>;

  void reserve(std::size_t n) { entries_.reserve(n); }
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // Returns true when the key was new; an existing key gets the new value.
  bool insertOrAssign(const K& key, const V& value) {
    auto it = lowerBound(key);
    if (it != entries_.end() && it->first == key) {
      it->second = value;
      return false;
    }
    entries_.insert(it, Entry(key, value));
    return true;
  }
  // Returns true when the key was new; an existing key keeps its value.
  bool insertIfAbsent(const K& key, const V& value) {
    auto it = lowerBound(key);
    if (it != entries_.end() && it->first == key) return false;
    entries_.insert(it, Entry(key, value));
    return true;
  }
  bool erase(const K& key) {
    auto it = lowerBound(key);
    if (it == entries_.end() || it->first != key) return false;
    entries_.erase(it);
    return true;
  }
  // Drops every entry whose key is below `key`.
  void eraseBelow(const K& key) { entries_.erase(entries_.begin(), lowerBound(key)); }

  const V* find(const K& key) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& e, const K& k) { return e.first < k; });
    return it != entries_.end() && it->first == key ? &it->second : nullptr;
  }
  bool contains(const K& key) const { return find(key) != nullptr; }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  typename std::vector<Entry>::iterator lowerBound(const K& key) {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const Entry& e, const K& k) { return e.first < k; });
  }

  std::vector<Entry> entries_;
};

}  // namespace dojo::analysis
