/*
 * Derives uniform draws from 256 bits of state. splitMix spreads one 64-bit seed over the four
 * state words, nextBits advances them, and the float and integer draws are built on nextBits.
 * Integer ranges go through below, which may take more than one step, so the number of steps per
 * call is not fixed.
 */
#include "platform/helpers/Random.h"

#include <cmath>
#include <random>

namespace dojo::platform {
namespace {

std::uint64_t splitMix(std::uint64_t& x) {
  // The counter is advanced through the reference, so repeated calls in seed give each state word
  // its own value.
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

__extension__ using Wide = unsigned __int128;

// k must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t entropySeed() {
  std::random_device device;
  return (std::uint64_t{device()} << 32) ^ device();
}

}  // namespace

Random::Random(std::uint64_t seed) { this->seed(seed); }

Random::Random() : Random(entropySeed()) {}

void Random::seed(std::uint64_t seed) {
  for (auto& word : state_) word = splitMix(seed);
}

std::uint64_t Random::nextBits() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

float Random::value() {
  // 24 random bits fill a float's mantissa exactly: every value is a multiple of 2^-24 below 1.
  return static_cast<float>(nextBits() >> 40) * 0x1.0p-24f;
}

float Random::range(float a, float b) {
  // Written as a negation so that a NaN bound also returns a.
  if (!(b > a)) return a;
  const float drawn = a + value() * (b - a);
  // Rounding can land on b itself when b - a is small against a.
  return drawn < b ? drawn : std::nextafter(b, a);
}

std::uint64_t Random::below(std::uint64_t bound) {
  // Lemire's multiply-and-reject on the high half of a 128-bit product.
  Wide product = static_cast<Wide>(nextBits()) * bound;
  auto low = static_cast<std::uint64_t>(product);
  if (low < bound) {
    // This is 2^64 mod bound. For bound 10 it is 6, so products whose low half is 0 to 5 are drawn
    // again, which leaves each result equally likely. It is always less than bound, so the slow
    // division is needed only when low < bound.
    const std::uint64_t threshold = -bound % bound;
    while (low < threshold) {
      product = static_cast<Wide>(nextBits()) * bound;
      low = static_cast<std::uint64_t>(product);
    }
  }
  return static_cast<std::uint64_t>(product >> 64);
}

int Random::rangeExclusive(int a, int b) {
  if (b <= a) return a;
  // Widened before subtracting, because the distance between two ints may not fit an int.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(below(span)));
}

int Random::rangeInclusive(int a, int b) {
  if (b < a) return a;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  return static_cast<int>(a + static_cast<std::int64_t>(below(span)));
}

Random& Random::shared() {
  static Random instance;
  return instance;
}

void Random::seedShared(std::uint64_t seed) { shared().seed(seed); }

}  // namespace dojo::platform
