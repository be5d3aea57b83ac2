// The analysis cache's hash of a clip's samples. Each sample counts with its place in the clip,
// and the places may come in any order and any cut (parts of a track decoded on several cores at
// once hand their samples on out of order): the value is the same for the same samples at the
// same places however they were added, and hashes of disjoint parts merge into the whole's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace dojo::analysis {

class SampleHash {
 public:
  // samples[k] is the clip's sample `first + k` (interleaved, counted over all channels). Every
  // place of the clip is to be added exactly once.
  void add(std::int64_t first, std::span<const float> samples);
  // The samples that follow the last ones added in order.
  void add(std::span<const float> samples) { add(next_, samples); }
  // `count` silent samples from `first`: what a clip holds where its file ran short.
  void addSilence(std::int64_t first, std::int64_t count);
  void merge(const SampleHash& other);
  std::uint64_t value() const;

  static std::uint64_t of(std::span<const float> samples);

 private:
  std::uint64_t sum_ = 0;
  std::int64_t count_ = 0;
  std::int64_t next_ = 0;
};

}  // namespace dojo::analysis
