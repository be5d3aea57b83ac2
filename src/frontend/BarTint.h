// Marks one bar of a spectrum visualizer with a tinted column (the bar under the pointer).
// Plain state the visualizer draws.
#pragma once

#include "platform/drawing/DrawList.h"
#include "platform/objects/Vec3.h"

namespace dojo::frontend {

class BarTint {
 public:
  // o = opacity × 0.01 within 0 … 1 fades the colour towards untinted: (r·o, g·o, b·o, (a − 1)·o + 1).
  void setColor(platform::Color color, float opacity, int index);

  int index() const { return index_; }
  platform::Color tint() const { return tint_; }
  platform::Vec3 scale() const { return scale_; }
  void clear() { index_ = -1; }

 private:
  int index_ = -1;  // none
  platform::Color tint_;
  platform::Vec3 scale_{1, 1, 1};
};

}  // namespace dojo::frontend
