/*
 * Flips lit_ once per elapsed period while shown; hiding resets it to lit with a fresh clock.
 */
#include "frontend/BlinkText.h"

#include <cmath>

namespace dojo::frontend {

void BlinkText::advance(float dt) {
  if (!shown_ || !std::isfinite(dt) || dt <= 0) return;
  clock_ += dt;
  while (clock_ >= period) {
    clock_ -= period;
    lit_ = !lit_;
  }
}

void BlinkText::hide() {
  shown_ = false;
  lit_ = true;
  clock_ = 0;
}

}  // namespace dojo::frontend
