// Keeps the focused row of a scrolling list in view: when keys or the pad move the focus onto a
// row outside the viewport, the content moves just far enough to show it whole.
#pragma once

#include "platform/ui/ScrollView.h"

namespace dojo::app {

inline void keepSelectionVisible(platform::ScrollView& scroll, const platform::UiElement* selected) {
  if (selected == nullptr || selected->parent() != &scroll.content()) return;
  platform::UiElement& content = scroll.content();
  const float top = selected->rect.y + content.rect.y;
  if (top < 0) {
    content.rect.y = -selected->rect.y;
    scroll.stopMovement();
  } else if (top + selected->rect.h > scroll.rect.h) {
    content.rect.y = scroll.rect.h - selected->rect.y - selected->rect.h;
    scroll.stopMovement();
  }
}

}  // namespace dojo::app
