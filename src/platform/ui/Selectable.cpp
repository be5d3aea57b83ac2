/*
 * Decides whether a control can be used and which colour shows it. Disabled wins over pressed,
 * pressed over selected and selected over highlighted, so a focused control keeps its selected
 * colour under the pointer.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"

namespace dojo::platform {

Selectable::Selectable(Rect rectInParent) : UiElement(rectInParent) { raycastTarget = true; }

bool Selectable::isInteractable() const {
  return interactable && visibleInHierarchy() && CanvasGroup::allowsInteraction(*this);
}

Color Selectable::stateColor(const UiDrawState& state) const {
  if (!isInteractable()) return colors.disabled;
  if (state.pressed == this) return colors.pressed;
  if (state.selected == this) return colors.selected;
  if (state.hovered == this) return colors.highlighted;
  return colors.normal;
}

}  // namespace dojo::platform
