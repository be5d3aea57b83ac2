/*
 * Each frame turns fresh presses into layout steps, then looks up the bar under the pointer, so
 * the lookup already sees the new layout.
 */
#include "frontend/SpectrumBarsControls.h"

#include "frontend/SpectrumBars.h"
#include "platform/input/Input.h"

namespace dojo::frontend {

void SpectrumBarsControls::update() {
  using platform::ControllerButton;
  using platform::KeyCode;
  if (input_.keyDown(KeyCode::RightArrow) || input_.buttonDown(ControllerButton::DPadRight))
    bars_.nextLayout(true);
  if (input_.keyDown(KeyCode::LeftArrow) || input_.buttonDown(ControllerButton::DPadLeft))
    bars_.nextLayout(false);
  const platform::Point pointer = input_.pointerPosition();
  // A hidden pointer counts as touching no bar, which clears the tint.
  const int under = input_.pointerVisible() ? bars_.barAt({pointer.x, pointer.y}) : -1;
  if (under >= 0) {
    bars_.tint.setColor(tint_, opacity_, under);
  } else {
    bars_.tint.clear();
  }
}

}  // namespace dojo::frontend
