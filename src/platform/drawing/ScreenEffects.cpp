#include "platform/drawing/ScreenEffects.h"

#include <algorithm>

namespace dojo::platform {

void ScanlineFlash::trigger(float duration) {
  duration_ = std::max(duration, 0.0f);
  remaining_ = duration_;
}

void ScanlineFlash::update(float dt) { remaining_ = std::max(remaining_ - std::max(dt, 0.0f), 0.0f); }

float ScanlineFlash::strength() const { return duration_ > 0 ? remaining_ / duration_ : 0.0f; }

}  // namespace dojo::platform
