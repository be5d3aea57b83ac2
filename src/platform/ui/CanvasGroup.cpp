/*
 * Applies a group's settings to its subtree: fading goes down with the draw state, while the two
 * permission checks walk up from an element through its parents.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace dojo::platform {

void CanvasGroup::draw(DrawList& list, UiDrawState state) const {
  // Multiplied, so groups nest: an incoming 0.5 with alpha 0.5 gives 0.25.
  state.alpha *= std::clamp(alpha, 0.0f, 1.0f);
  if (state.alpha <= 0) return;
  UiElement::draw(list, state);
}

bool CanvasGroup::allowsInteraction(const UiElement& element) {
  for (const UiElement* e = &element; e; e = e->parent()) {
    if (const auto* group = dynamic_cast<const CanvasGroup*>(e); group && !group->interactable) return false;
  }
  return true;
}

bool CanvasGroup::allowsRaycasts(const UiElement& element) {
  for (const UiElement* e = &element; e; e = e->parent()) {
    if (const auto* group = dynamic_cast<const CanvasGroup*>(e); group && !group->blocksRaycasts)
      return false;
  }
  return true;
}

}  // namespace dojo::platform
