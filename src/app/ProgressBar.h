// The tools' progress line on a terminal: "analysing [####....]  42%", redrawn in place, and the
// one line of a batch of files.
#pragma once

#include <algorithm>
#include <cstddef>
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

// A batch's line: "analysing [####....] 3/24", files done of all.
inline void drawCountBar(std::ostream& err, std::size_t done, std::size_t total) {
  constexpr int width = 40;
  const int filled = static_cast<int>(width * done / std::max<std::size_t>(total, 1));
  err << "\ranalysing [" << std::string(filled, '#') << std::string(width - filled, '.') << "] " << done
      << "/" << total << std::flush;
}

// Clears the line again.
inline void clearProgressBar(std::ostream& err) { err << "\r\033[K" << std::flush; }

}  // namespace dojo::app
