/*
 * Tabulates the twiddles and bit-reversed indices once, so that forward() can reorder its input
 * and then combine it in place, in stages of doubling width. The tables are fixed after
 * construction, and forward() changes nothing but the caller's data.
 */
#include "platform/audio/Fft.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace dojo::platform {

Fft::Fft(std::size_t size) : n(size) {
  if (size < 2 || !std::has_single_bit(size)) throw std::invalid_argument("Fft size must be a power of two");
  std::vector<std::complex<float>> roots(n / 2);
  for (std::size_t k = 0; k < n / 2; ++k) {
    const double angle = -2.0 * std::numbers::pi * double(k) / double(n);
    roots[k] = {float(std::cos(angle)), float(std::sin(angle))};
  }
  // The stages hold 1 + 2 + 4 + … + n/2 values, n − 1 in all. For n = 8, half = 2 picks roots 0
  // and 2 and puts them at positions 1 and 2.
  twiddles.reserve(n - 1);
  for (std::size_t half = 1; half < n; half *= 2)
    for (std::size_t k = 0; k < half; ++k) twiddles.push_back(roots[k * (n / (2 * half))]);
  const int bits = std::countr_zero(n);
  reversed.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t r = 0;
    for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
    reversed[i] = r;
  }
}

void Fft::forward(std::span<std::complex<float>> data) const {
  if (data.size() != n) throw std::invalid_argument("Fft input size does not match");
  for (std::size_t i = 0; i < n; ++i) {
    // Each pair is swapped once, from its lower index; swapping again from the higher one would
    // undo it. For n = 8, 1 and 4 trade places.
    if (i < reversed[i]) std::swap(data[i], data[reversed[i]]);
  }
  for (std::size_t half = 1; half < n; half *= 2) {
    const std::complex<float>* w = twiddles.data() + (half - 1);
    for (std::size_t start = 0; start < n; start += 2 * half) {
      std::complex<float>* low = data.data() + start;
      std::complex<float>* high = low + half;
      for (std::size_t k = 0; k < half; ++k) {
        // Written out: std::complex's operator* takes a slow path to honour infinities.
        const std::complex<float> t{w[k].real() * high[k].real() - w[k].imag() * high[k].imag(),
                                    w[k].real() * high[k].imag() + w[k].imag() * high[k].real()};
        high[k] = low[k] - t;
        low[k] += t;
      }
    }
  }
}

}  // namespace dojo::platform
