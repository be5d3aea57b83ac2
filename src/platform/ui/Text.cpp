#include "platform/ui/Text.h"

#include "platform/ui/TextMeasurer.h"

namespace dojo::platform {

Text::Text(Rect rectInParent, std::string content) : UiElement(rectInParent), text(std::move(content)) {}

float Text::preferredWidth() const { return measureText(text, size); }

void Text::drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const {
  if (text.empty()) return;
  float x = screen.x;
  if (align == TextAlign::Center) x += screen.w / 2;
  if (align == TextAlign::Right) x += screen.w;
  list.add(
      TextCommand{text, x, screen.y + (screen.h - size) / 2, size, withAlpha(color, state.alpha), align});
}

}  // namespace dojo::platform
