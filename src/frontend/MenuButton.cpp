/*
 * Paints a button from the canvas's draw state, in layers from the plate up to the focus marks.
 * The theme is copied in, so later changes to the caller's theme do not reach the button.
 */
#include "frontend/MenuButton.h"

#include "platform/ui/Text.h"

namespace dojo::frontend {

using platform::Color;
using platform::FillRectCommand;
using platform::OutlineRectCommand;
using platform::Rect;
using platform::withAlpha;

MenuButton::MenuButton(Rect rectInParent, const MenuTheme& theme, std::string label, float labelSize)
    : Button(rectInParent), theme_(theme) {
  // Copied before the label is moved into the text element on the next line.
  name = label;
  label_ = &add<platform::Text>(Rect{0, 0, rectInParent.w, rectInParent.h}, std::move(label));
  label_->size = labelSize;
  label_->align = platform::TextAlign::Center;
  label_->shrinkToFit = true;
  label_->color = theme.text;
}

void MenuButton::drawSelf(platform::DrawList& list, const Rect& screen,
                          const platform::UiDrawState& state) const {
  const bool focused = state.selected == this;
  const bool hovered = state.hovered == this;
  const bool pressed = state.pressed == this;
  Color plate = focused ? theme_.buttonFocused : theme_.button;
  // Hover and press tints build on the plate chosen by focus, so the states can add up.
  if (hovered) plate = mix(plate, theme_.text, 0.08f);
  if (pressed) plate = mix(plate, theme_.accent, 0.35f);
  // Comes after the tints, so a disabled button is see-through in whichever state it is; the
  // canvas's alpha is applied on top.
  if (!isInteractable()) plate.a = 110;
  list.add(FillRectCommand{screen, withAlpha(plate, state.alpha)});
  if (!focused) {
    list.add(OutlineRectCommand{screen, withAlpha(mix(plate, theme_.text, 0.12f), state.alpha), 1});
    return;
  }
  list.add(OutlineRectCommand{screen, withAlpha(theme_.accent, state.alpha), 2});
  // Bars 6 wide at the left and right edges, drawn last so that they cover the outline there.
  list.add(FillRectCommand{{screen.x, screen.y, 6, screen.h}, withAlpha(theme_.accent, state.alpha)});
  list.add(FillRectCommand{{screen.x + screen.w - 6, screen.y, 6, screen.h},
                           withAlpha(theme_.accentSecondary, state.alpha)});
}

}  // namespace dojo::frontend
