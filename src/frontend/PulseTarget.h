// One interface image a music pulse drives, and the values it moves between. Plain record.
#pragma once

namespace dojo::platform {
class Image;
}

namespace dojo::frontend {

struct PulseTarget {
  platform::Image* image = nullptr;
  float from = 0;  // at pulse 0
  float to = 1;    // at pulse 1
};

}  // namespace dojo::frontend
