// The leftmost and rightmost pixel written in each row of a band of rows, so a pass over what was
// drawn can skip what was not.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace dojo::platform {

struct RowExtents {
  int top = 0;
  std::vector<int> first;  // per row from top; first > last: nothing written
  std::vector<int> last;

  void reset(int topRow, int rows) {
    top = topRow;
    first.assign(static_cast<std::size_t>(std::max(rows, 0)), std::numeric_limits<int>::max());
    last.assign(static_cast<std::size_t>(std::max(rows, 0)), std::numeric_limits<int>::min());
  }

  // Pixels from..to (inclusive) of row y were written; rows outside the band are not kept.
  void note(int y, int from, int to) {
    const int i = y - top;
    if (i < 0 || i >= static_cast<int>(first.size())) return;
    first[static_cast<std::size_t>(i)] = std::min(first[static_cast<std::size_t>(i)], from);
    last[static_cast<std::size_t>(i)] = std::max(last[static_cast<std::size_t>(i)], to);
  }
};

}  // namespace dojo::platform
