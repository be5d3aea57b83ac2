// The analysis cache's hash of a clip's samples, computed in one go or block by block as the
// samples are decoded: the same value either way, for any cut into blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace dojo::analysis {

class SampleHash {
 public:
  void add(std::span<const float> samples);
  std::uint64_t value() const;

  static std::uint64_t of(std::span<const float> samples);

 private:
  void addGroup(const float* eight);

  // Four independent lanes of two samples each keep the multiplier busy instead of waiting on
  // one chain.
  std::array<std::uint64_t, 4> lanes_{0x243f6a8885a308d3ULL, 0x13198a2e03707344ULL, 0xa4093822299f31d0ULL,
                                      0x082efa98ec4e6c89ULL};
  std::array<float, 8> pending_{};  // a group not yet whole
  std::size_t pendingCount_ = 0;
  std::size_t count_ = 0;
};

}  // namespace dojo::analysis
