#include "analysis/SampleHash.h"

#include <bit>
#include <cstring>

namespace dojo::analysis {

namespace {

constexpr std::uint64_t kPrime = 0x9e3779b97f4a7c15ULL;

// Each step is a bijection of the lane for a fixed word and of the word for a fixed lane, so
// any change to one word changes that lane's end state.
std::uint64_t step(std::uint64_t lane, std::uint64_t word) { return std::rotl(lane ^ word, 31) * kPrime; }

std::uint64_t finish(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

}  // namespace

void SampleHash::addGroup(const float* eight) {
  std::uint64_t words[4];
  std::memcpy(words, eight, sizeof words);
  for (std::size_t l = 0; l < 4; ++l) lanes_[l] = step(lanes_[l], words[l]);
}

void SampleHash::add(std::span<const float> samples) {
  count_ += samples.size();
  std::size_t i = 0;
  while (pendingCount_ > 0 && i < samples.size()) {
    pending_[pendingCount_++] = samples[i++];
    if (pendingCount_ == pending_.size()) {
      addGroup(pending_.data());
      pendingCount_ = 0;
    }
  }
  for (; i + 8 <= samples.size(); i += 8) addGroup(samples.data() + i);
  for (; i < samples.size(); ++i) pending_[pendingCount_++] = samples[i];
}

std::uint64_t SampleHash::value() const {
  std::uint64_t hash = std::uint64_t(count_) * kPrime;
  for (std::uint64_t lane : lanes_) hash = step(hash, finish(lane));
  for (std::size_t i = 0; i < pendingCount_; ++i)
    hash = step(hash, std::bit_cast<std::uint32_t>(pending_[i]));
  return finish(hash);
}

std::uint64_t SampleHash::of(std::span<const float> samples) {
  SampleHash hash;
  hash.add(samples);
  return hash.value();
}

}  // namespace dojo::analysis
