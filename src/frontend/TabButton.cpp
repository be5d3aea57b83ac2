/*
 * Adds an active state to a menu button: the label is recoloured when the state changes, while the
 * line along the bottom edge picks its colour at each draw.
 */
#include "frontend/TabButton.h"

#include <utility>

#include "platform/ui/Text.h"

namespace dojo::frontend {

TabButton::TabButton(platform::Rect rectInParent, const MenuTheme& theme, std::string label, float labelSize)
    : MenuButton(rectInParent, theme, std::move(label), labelSize),
      activeImageColor(theme.accent),
      activeLabelColor(theme.text) {
  // Replaces the label colour set up by the base, so a new tab starts dimmed.
  setActive(false);
}

void TabButton::setActive(bool on) {
  active_ = on;
  // The active label colour is copied here, so changing activeLabelColor later shows only after
  // the next setActive(); activeImageColor is read while drawing and shows at once.
  this->label().color = on ? activeLabelColor : platform::Color{255, 255, 255, 150};
}

void TabButton::drawSelf(platform::DrawList& list, const platform::Rect& screen,
                         const platform::UiDrawState& state) const {
  MenuButton::drawSelf(list, screen, state);
  const platform::Color line = active_ ? activeImageColor : platform::Color{255, 255, 255, 60};
  list.add(platform::FillRectCommand{{screen.x, screen.y + screen.h - 4, screen.w, 4},
                                     platform::withAlpha(line, state.alpha)});
}

}  // namespace dojo::frontend
