// Lets a player play with a spectrum visualizer: Left/Right (or the pad's d-pad) step through
// its layouts, and the bar under the pointer is tinted.
#pragma once

#include "platform/drawing/DrawList.h"
#include "platform/objects/Component.h"

namespace dojo::platform {
class Input;
}

namespace dojo::frontend {

class SpectrumBars;

class SpectrumBarsControls : public platform::Component {
 public:
  SpectrumBarsControls(const platform::Input& input, SpectrumBars& bars, platform::Color tint,
                       float tintOpacity)
      : input_(input), bars_(bars), tint_(tint), opacity_(tintOpacity) {}

 protected:
  void update() override;

 private:
  const platform::Input& input_;
  SpectrumBars& bars_;
  platform::Color tint_;
  float opacity_;
};

}  // namespace dojo::frontend
