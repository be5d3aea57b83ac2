/*
 * Feeds the frame's input to its canvas once per update, counts the selection moves this causes,
 * and passes drawing straight through.
 */
#include "frontend/UiCanvasComponent.h"

#include "platform/objects/Time.h"

namespace dojo::frontend {

UiCanvasComponent::UiCanvasComponent(const platform::Input& input, platform::Rect screen)
    : input_(input), canvas_(screen) {
  drawOrder = 100;
}

void UiCanvasComponent::update() {
  if (!takesInput) return;
  // Read just before the canvas updates, so a selection set by code between frames is not counted.
  const platform::Selectable* before = canvas_.selected();
  // Unscaled, so menus keep working while the game is paused.
  canvas_.update(input_, static_cast<float>(time().unscaledDeltaTime()));
  if (canvas_.selected() != before && canvas_.selected() != nullptr) ++selectionChanges_;
}

void UiCanvasComponent::draw(platform::DrawList& list) const { canvas_.draw(list); }

}  // namespace dojo::frontend
