/*
 * Evaluates the chosen window formula point by point over the whole span, with the first and last
 * points at the two ends of the curve.
 */
#include "platform/audio/FftWindow.h"

#include <cmath>
#include <numbers>

namespace dojo::platform {

void fillWindow(FftWindow window, std::span<float> out) {
  const std::size_t n = out.size();
  if (n == 0) return;
  // A single point would make the divisor below zero, so it gets full weight.
  if (n == 1) {
    out[0] = 1.0f;
    return;
  }
  // Dividing by n − 1 puts the last point at x = 2π: a five-point Triangle is 0, 0.5, 1, 0.5, 0.
  const double last = double(n - 1);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = 2.0 * std::numbers::pi * double(i) / last;
    double w = 1.0;
    switch (window) {
      case FftWindow::Rectangular:
        w = 1.0;
        break;
      case FftWindow::Triangle:
        w = 1.0 - std::abs(2.0 * double(i) / last - 1.0);
        break;
      case FftWindow::Hamming:
        w = 0.54 - 0.46 * std::cos(x);
        break;
      case FftWindow::Hanning:
        w = 0.5 - 0.5 * std::cos(x);
        break;
      case FftWindow::Blackman:
        w = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x);
        break;
      case FftWindow::BlackmanHarris:
        w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2.0 * x) - 0.01168 * std::cos(3.0 * x);
        break;
    }
    out[i] = float(w);
  }
}

}  // namespace dojo::platform
