#include "analysis/SampleHash.h"

#include <algorithm>
#include <array>
#include <bit>

#include "analysis/SignalUtil.h"

namespace dojo::analysis {

namespace {

constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15ULL;

// A sample's bits beside its place, through a bijection: a changed sample or a sample moved to
// another place changes its term, and the terms' sum is the same in any order.
std::uint64_t term(std::uint32_t bits, std::uint64_t place) {
  std::uint64_t t = ((std::uint64_t{bits} << 32) ^ place) * kOdd;
  return t ^ (t >> 29);
}

std::uint64_t finish(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

}  // namespace

void SampleHash::add(std::int64_t first, std::span<const float> samples) {
  std::uint64_t sum = 0;
  auto place = static_cast<std::uint64_t>(first);
  for (const float sample : samples) sum += term(std::bit_cast<std::uint32_t>(sample), place++);
  sum_ += sum;
  count_ += std::ssize(samples);
  next_ = first + std::ssize(samples);
}

void SampleHash::addSilence(std::int64_t first, std::int64_t count) {
  std::uint64_t sum = 0;
  for (std::int64_t i = 0; i < count; ++i) sum += term(0, static_cast<std::uint64_t>(first + i));
  sum_ += sum;
  count_ += count > 0 ? count : 0;
  next_ = first + (count > 0 ? count : 0);
}

void SampleHash::merge(const SampleHash& other) {
  sum_ += other.sum_;
  count_ += other.count_;
}

std::uint64_t SampleHash::value() const { return finish(sum_ ^ (static_cast<std::uint64_t>(count_) * kOdd)); }

std::uint64_t SampleHash::of(std::span<const float> mixed) {
  SampleHash hash;
  hash.add(0, mixed);
  return hash.value();
}

std::uint64_t SampleHash::ofMix(std::span<const float> interleaved, int channels) {
  channels = std::max(channels, 1);
  const auto frames = static_cast<std::int64_t>(interleaved.size()) / channels;
  std::array<float, 4096> mono;  // mixed a block at a time: a clip's worth would be megabytes
  SampleHash hash;
  for (std::int64_t at = 0; at < frames;) {
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(std::ssize(mono), frames - at));
    const std::span<float> block = std::span<float>(mono).first(count);
    SignalUtil::ToMono(interleaved.subspan(static_cast<std::size_t>(at * channels),
                                           count * static_cast<std::size_t>(channels)),
                       block, channels);
    hash.add(at, block);
    at += static_cast<std::int64_t>(count);
  }
  return hash.value();
}

}  // namespace dojo::analysis
