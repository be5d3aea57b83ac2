#include "platform/ui/Button.h"

namespace dojo::platform {

void Button::click() {
  if (!isInteractable() || !onClick) return;
  // A handler may destroy this button (closing its panel); run a copy so it outlives that.
  auto handler = onClick;
  handler();
}

void Button::drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const {
  const Color tint = withAlpha(stateColor(state), state.alpha);
  if (sprite.empty()) {
    list.add(FillRectCommand{screen, tint});
  } else {
    list.add(SpriteCommand{sprite, {}, screen, 0, tint, false});
  }
}

}  // namespace dojo::platform
