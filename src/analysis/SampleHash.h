// The analysis cache's hash of a clip: of its samples mixed to one channel as the analysis mixes
// them (SignalUtil::ToMono), since the analysis sees nothing else. Each sample counts with its
// place, and the places may come in any order and any cut (parts of a track decoded on several
// cores at once hand their samples on out of order): the value is the same for the same samples
// at the same places however they were added, and hashes of disjoint parts merge into the whole's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace dojo::analysis {

class SampleHash {
 public:
  // samples[k] is the mixed sample of the clip's frame `first + k`. Every frame of the clip is
  // to be added exactly once.
  void add(std::int64_t first, std::span<const float> samples);
  // The samples that follow the last ones added in order.
  void add(std::span<const float> samples) { add(next_, samples); }
  // `count` silent frames from `first`: what a clip holds where its file ran short.
  void addSilence(std::int64_t first, std::int64_t count);
  void merge(const SampleHash& other);
  std::uint64_t value() const;

  // Of samples mixed already, and of interleaved ones, mixed here.
  static std::uint64_t of(std::span<const float> mixed);
  static std::uint64_t ofMix(std::span<const float> interleaved, int channels);

 private:
  std::uint64_t sum_ = 0;
  std::int64_t count_ = 0;
  std::int64_t next_ = 0;
};

}  // namespace dojo::analysis
