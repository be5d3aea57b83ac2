// A colour ramp: colours at positions 0 … 1, read in between by linear blending. Plain record.
#pragma once

#include <vector>

#include "platform/drawing/DrawList.h"

namespace dojo::platform {

struct GradientKey {
  float at = 0;  // 0 … 1
  Color color;
};

struct ColorGradient {
  std::vector<GradientKey> keys;  // in ascending `at`

  // The colour at t (clamped to 0 … 1; a non-number counts as 0); white without keys.
  Color evaluate(float t) const;
};

}  // namespace dojo::platform
