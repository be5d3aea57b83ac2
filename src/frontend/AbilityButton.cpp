/*
 * Builds a button from an icon and an optional title, and draws the plate, edge and corner mark
 * itself. setState is the one place where a change of ability state reaches the children's
 * colours, while drawSelf reads the same state anew through lockedLook and activeMarker.
 */
#include "frontend/AbilityButton.h"

#include <algorithm>

#include "frontend/AbilityIcon.h"
#include "frontend/ShapePen.h"
#include "platform/ui/Text.h"

namespace dojo::frontend {

using platform::Color;
using platform::FillRectCommand;
using platform::OutlineRectCommand;
using platform::Rect;
using platform::withAlpha;

AbilityButton::AbilityButton(Rect rectInParent, const MenuTheme& theme, std::string name,
                             const std::string& title, const std::string& picture, float titleSize)
    : Button(rectInParent), abilityName(std::move(name)), theme_(theme) {
  // The parameter hides the inherited member and has already been moved from, so the value comes
  // from abilityName.
  this->name = abilityName;
  const float labelHeight = titleSize * 1.4f;
  // The icon is a square in the room above the label: a 220 by 150 button with title size 20 has a
  // label 28 high, so the side is min(220, 122) - 16 = 106.
  const float side = std::max(8.0f, std::min(rectInParent.w, rectInParent.h - labelHeight) - 16);
  icon_ = &add<AbilityIcon>(Rect{(rectInParent.w - side) / 2, 8, side, side});
  icon_->picture = picture;
  icon_->color = theme.accentSecondary;
  // Without a title size title_ stays null, which setState checks for.
  if (titleSize > 0) {
    title_ = &add<platform::Text>(Rect{4, rectInParent.h - labelHeight - 4, rectInParent.w - 8, labelHeight},
                                  title);
    title_->size = titleSize;
    title_->align = platform::TextAlign::Center;
    title_->color = theme.text;
  }
  // Comes last because setState writes through icon_ and title_.
  setState(combat::AbilityState::Locked);
}

void AbilityButton::setState(combat::AbilityState state) {
  state_ = state;
  icon_->greyed = lockedLook();
  icon_->color = activeMarker() ? theme_.accent : theme_.accentSecondary;
  if (title_ != nullptr) title_->color = lockedLook() ? theme_.mutedText : theme_.text;
}

void AbilityButton::drawSelf(platform::DrawList& list, const Rect& screen,
                             const platform::UiDrawState& state) const {
  const bool focused = state.selected == this;
  Color plate = focused ? theme_.buttonFocused : theme_.button;
  // The tints build on each other, so a locked plate still reacts to hover and press beneath its
  // darkening.
  if (state.hovered == this) plate = mix(plate, theme_.text, 0.08f);
  if (state.pressed == this) plate = mix(plate, theme_.accent, 0.35f);
  if (lockedLook()) plate = platform::mixRgb(plate, Color{20, 20, 24, 255}, 0.45f);
  list.add(FillRectCommand{screen, withAlpha(plate, state.alpha)});
  const Color edge = focused          ? theme_.accent
                     : activeMarker() ? theme_.accentSecondary
                                      : mix(plate, theme_.text, 0.15f);
  list.add(OutlineRectCommand{screen, withAlpha(edge, state.alpha), focused || activeMarker() ? 3.0f : 1.0f});
  const float mark = std::min(screen.w, screen.h) * 0.16f;
  // The pen's centre lies mark + 6 in from the right and top edges, so a circle of radius 1 keeps
  // 6 clear of both.
  const ShapePen pen({screen.x + screen.w - mark - 6, screen.y + mark + 6}, 1, mark);
  if (lockedLook()) {
    // A padlock in the corner: shackle over a body.
    const Color lock = withAlpha(theme_.mutedText, state.alpha);
    // Pen units have y up, so the shackle sits above the centre; the body's top edge runs through
    // that centre and overlaps the circle's lowest part.
    pen.circle(list, {0, 0.35f}, 0.45f, lock, false);
    list.add(FillRectCommand{{screen.x + screen.w - 2 * mark - 6, screen.y + mark + 6, 2 * mark, mark * 1.2f},
                             lock});
  } else if (activeMarker()) {
    // A check mark in a lit ring.
    const Color on = withAlpha(theme_.accent, state.alpha);
    pen.circle(list, {0, 0}, 1, on);
    const Color tick = withAlpha(theme_.text, state.alpha);
    pen.line(list, {-0.5f, 0}, {-0.1f, -0.45f}, tick, 0.22f);
    pen.line(list, {-0.1f, -0.45f}, {0.55f, 0.45f}, tick, 0.22f);
  }
}

}  // namespace dojo::frontend
