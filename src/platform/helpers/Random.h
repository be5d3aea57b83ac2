// Uniform random draws. One shared generator serves the game (seeded by --seed for
// reproducible runs); independent instances serve code that must not disturb it. The same
// seed gives the same draws on every machine and library (xoshiro256** seeded by splitmix64).
// The shared instance is main-thread only; an instance is not safe for concurrent use.
#pragma once

#include <cstdint>

namespace dojo::platform {

class Random {
 public:
  explicit Random(std::uint64_t seed);
  // Seeded from the system's entropy source.
  Random();

  void seed(std::uint64_t seed);

  std::uint64_t nextBits();
  // [0, 1)
  float value();
  // [a, b); a when b <= a.
  float range(float a, float b);
  // a … b - 1; a when b <= a.
  int rangeExclusive(int a, int b);
  // a … b, both ends included; a when b < a.
  int rangeInclusive(int a, int b);

  static Random& shared();
  static void seedShared(std::uint64_t seed);

 private:
  // Uniform in 0 … bound - 1 for bound > 0, without modulo bias.
  std::uint64_t below(std::uint64_t bound);

  std::uint64_t state_[4];
};

}  // namespace dojo::platform
