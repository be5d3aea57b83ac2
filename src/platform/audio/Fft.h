// A small radix-2 complex FFT for the engine's live spectrum. Construction allocates the
// tables; a transform works in place and allocates nothing.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dojo::platform {

class Fft {
 public:
  // size: a power of two ≥ 2 (std::invalid_argument otherwise).
  explicit Fft(std::size_t size);

  std::size_t size() const { return n; }
  // Forward transform, X[k] = Σ x[t]·e^(−2πi·kt/N), in place; data.size() must equal size().
  void forward(std::span<std::complex<float>> data) const;

 private:
  std::size_t n;
  // Each stage's twiddles side by side: the stage of butterflies `half` apart reads e^(−2πi·k/N)
  // for k = 0, N/(2·half), 2·N/(2·half), … from position half − 1 on (N − 1 values in all).
  std::vector<std::complex<float>> twiddles;
  std::vector<std::uint32_t> reversed;  // bit-reversed index of each position
};

}  // namespace dojo::platform
