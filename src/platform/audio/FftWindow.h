// Windows the live spectrum can apply before its FFT.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::platform {

enum class FftWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

template <>
struct EnumNames<FftWindow> {
  static constexpr std::array<std::pair<FftWindow, std::string_view>, 6> values{{
      {FftWindow::Rectangular, "Rectangular"},
      {FftWindow::Triangle, "Triangle"},
      {FftWindow::Hamming, "Hamming"},
      {FftWindow::Hanning, "Hanning"},
      {FftWindow::Blackman, "Blackman"},
      {FftWindow::BlackmanHarris, "BlackmanHarris"},
  }};
};

// Fills `out` with the symmetric window of out.size() points.
void fillWindow(FftWindow window, std::span<float> out);

}  // namespace dojo::platform
