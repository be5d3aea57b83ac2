// A group over a subtree: fades it (alpha), switches its controls off (interactable) and lets
// the pointer through it (blocksRaycasts). Settings panels open and close with it.
#pragma once

#include "platform/ui/UiElement.h"

namespace dojo::platform {

class CanvasGroup : public UiElement {
 public:
  using UiElement::UiElement;

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  void draw(DrawList& list, UiDrawState state) const override;

  // Whether every group above `element` (itself included) lets it be used / be hit.
  static bool allowsInteraction(const UiElement& element);
  static bool allowsRaycasts(const UiElement& element);
};

}  // namespace dojo::platform
