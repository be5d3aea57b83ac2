/*
 * Builds four buttons and a description line as child elements and routes each choice through
 * setDifficulty(), whether it comes from a click or from code. That one method stores the choice,
 * refreshes the description and label colours and then tells the listener. Drawing adds only the
 * bar below the chosen button.
 */
#include "frontend/DifficultySelector.h"

#include <utility>

#include "frontend/MenuButton.h"
#include "platform/ui/Text.h"

namespace dojo::frontend {

using platform::Rect;

DifficultySelector::DifficultySelector(Rect rectInParent, DifficultySelectorLook look)
    : UiElement(rectInParent), look_(std::move(look)) {
  name = "DifficultySelector";
  const float gap = 10;
  const float buttonHeight = look_.font * 2;
  // Four equal buttons with three gaps: a rect 430 wide gives (430 - 30) / 4 = 100 each.
  const float width = (rect.w - gap * 3) / 4;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    auto& button = add<MenuButton>(Rect{(width + gap) * static_cast<float>(i), 0, width, buttonHeight},
                                   look_.theme, look_.names[i], look_.font);
    const auto d = static_cast<session::Difficulty>(i);
    // The handler keeps `this`, so the selector must stay at its address while its buttons can be
    // clicked.
    button.onClick = [this, d] { setDifficulty(d); };
    buttons_[i] = &button;
  }
  description_ = &add<platform::Text>(Rect{0, buttonHeight + 10, rect.w, look_.font * 1.2f});
  description_->size = look_.font * 0.8f;
  description_->color = look_.theme.mutedText;
  description_->align = platform::TextAlign::Center;
  // Needs the buttons and the description to exist already. onChanged is still unset here, so this
  // first choice is not announced.
  setDifficulty(session::Difficulty::Practice);
}

void DifficultySelector::setDifficulty(session::Difficulty difficulty) {
  // Stored first, since description() reads it.
  difficulty_ = difficulty;
  description_->text = description();
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->label().color = i == index(difficulty) ? look_.theme.accent : look_.theme.text;
  if (onChanged) onChanged(difficulty);
}

const std::string& DifficultySelector::description() const { return look_.descriptions[index(difficulty_)]; }

void DifficultySelector::drawSelf(platform::DrawList& list, const Rect& screen,
                                  const platform::UiDrawState& state) const {
  // The chosen one stands on a lit bar below its button.
  const Rect chosen = buttons_[index(difficulty_)]->rect;
  list.add(platform::FillRectCommand{{screen.x + chosen.x, screen.y + chosen.y + chosen.h + 2, chosen.w, 4},
                                     platform::withAlpha(look_.theme.accent, state.alpha)});
}

}  // namespace dojo::frontend
