// A component that puts something on screen. The host collects every active one of the live
// scenes once a frame, in ascending drawOrder, into the frame's DrawList. Main thread.
#pragma once

#include "platform/objects/Component.h"

namespace dojo::platform {
struct DrawList;
class SceneManager;
class UiCanvas;
}  // namespace dojo::platform

namespace dojo::frontend {

class DrawableComponent : public platform::Component {
 public:
  // Lower orders are drawn first (backgrounds below the world, the interface on top); equal
  // orders keep hierarchy order.
  int drawOrder = 0;

  virtual void draw(platform::DrawList& list) const = 0;
  // The interface tree it draws, if any (scripted clicks find elements there by name).
  virtual const platform::UiCanvas* interfaceCanvas() const { return nullptr; }
};

// Appends the drawing of every active and enabled DrawableComponent of the active scene and
// of the persistent objects.
void collectDrawing(const platform::SceneManager& scenes, platform::DrawList& list);

}  // namespace dojo::frontend
