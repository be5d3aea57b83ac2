// The tools' progress line on a terminal: "analysing [####....]  42%", redrawn in place.
#pragma once

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <string>

namespace dojo::app {

inline void drawProgressBar(std::ostream& err, double fraction) {
  constexpr int width = 40;
  fraction = std::clamp(fraction, 0.0, 1.0);
  const int filled = static_cast<int>(fraction * width);
  err << "\ranalysing [" << std::string(filled, '#') << std::string(width - filled, '.') << "] "
      << std::setw(3) << static_cast<int>(fraction * 100) << "%" << std::flush;
}

// Clears the line again.
inline void clearProgressBar(std::ostream& err) { err << "\r\033[K" << std::flush; }

}  // namespace dojo::app
