// A screen's interface on a scene object: owns a UiCanvas, updates it from the frame's input
// and draws it. Main thread.
#pragma once

#include <cstdint>

#include "frontend/DrawableComponent.h"
#include "platform/ui/UiCanvas.h"

namespace dojo::platform {
class Input;
}

namespace dojo::frontend {

class UiCanvasComponent : public DrawableComponent {
 public:
  // The input must outlive the component; screen is the logical screen in pixels.
  UiCanvasComponent(const platform::Input& input, platform::Rect screen);

  platform::UiCanvas& canvas() { return canvas_; }
  const platform::UiCanvas& canvas() const { return canvas_; }

  // How often the player moved the selection (keys, pad, pointer) since the component woke;
  // sounds and effects compare it with the count they saw last.
  std::uint64_t selectionChanges() const { return selectionChanges_; }

  // Off while a panel over this screen has the input: the screen is still drawn but its
  // controls and keys sleep.
  bool takesInput = true;

  void draw(platform::DrawList& list) const override;
  const platform::UiCanvas* interfaceCanvas() const override { return &canvas_; }

 protected:
  void update() override;
  const platform::Input& input() const { return input_; }

 private:
  const platform::Input& input_;
  platform::UiCanvas canvas_;
  std::uint64_t selectionChanges_ = 0;
};

}  // namespace dojo::frontend
