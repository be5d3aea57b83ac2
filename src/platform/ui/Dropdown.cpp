/*
 * Keeps a chosen index, -1 for none, and a list of options that opens below the control. A press
 * on an option and submit both end in setValue, and change is the one place that checks a new
 * index and reports it; setOptions can also reset the choice, silently. While the list is open,
 * move shifts only the highlight, and the choice waits for submit or a press.
 */
#include "platform/ui/Dropdown.h"

namespace dojo::platform {

void Dropdown::setOptions(std::vector<std::string> options) {
  choices = std::move(options);
  // An index that still fits is kept, even if its text is now another; with 5 options cut to 3,
  // index 4 becomes -1.
  if (chosen >= static_cast<int>(choices.size())) chosen = -1;
  if (choices.empty()) closeList();
}

void Dropdown::setValue(int index) { change(index, true); }
void Dropdown::setValueWithoutNotify(int index) { change(index, false); }

void Dropdown::change(int index, bool notify) {
  // An unchanged index returns here, so choosing the same option again does not call
  // onValueChanged.
  if (index < -1 || index >= static_cast<int>(choices.size()) || index == chosen) return;
  chosen = index;
  if (notify && onValueChanged) onValueChanged(chosen);
}

std::string Dropdown::selectedText() const {
  return chosen >= 0 ? choices[static_cast<std::size_t>(chosen)] : std::string{};
}

void Dropdown::openList() {
  if (choices.empty() || !isInteractable()) return;
  listOpen = true;
  highlighted = chosen >= 0 ? chosen : 0;
}

void Dropdown::closeList() { listOpen = false; }

Rect Dropdown::optionRect(int index) const {
  const Rect r = screenRect();
  // Options stack below the control at its own height: with y 100 and h 30, option 0 starts at 130
  // and option 1 at 160.
  return {r.x, r.y + r.h * static_cast<float>(index + 1), r.w, r.h};
}

void Dropdown::listPointerDown(Point p) {
  for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
    if (optionRect(i).contains(p.x, p.y)) {
      // Closed before the value is set, so onValueChanged already finds the list shut.
      closeList();
      setValue(i);
      return;
    }
  }
  closeList();
}

void Dropdown::click() {
  if (listOpen) {
    closeList();
  } else {
    openList();
  }
}

void Dropdown::submit() {
  if (!listOpen) {
    openList();
    return;
  }
  closeList();
  setValue(highlighted);
}

bool Dropdown::move(MoveDirection direction) {
  if (!listOpen) return false;
  const int last = static_cast<int>(choices.size()) - 1;
  if (direction == MoveDirection::Up && highlighted > 0) --highlighted;
  if (direction == MoveDirection::Down && highlighted < last) ++highlighted;
  // True even at either end, where the highlight stays put.
  return true;
}

bool Dropdown::cancel() {
  if (!listOpen) return false;
  closeList();
  return true;
}

void Dropdown::drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const {
  list.add(FillRectCommand{screen, withAlpha(stateColor(state), state.alpha)});
  const float pad = textSize * 0.4f;
  list.add(TextCommand{selectedText(), screen.x + pad, screen.y + (screen.h - textSize) / 2, textSize,
                       withAlpha(textColor, state.alpha), TextAlign::Left});
  list.add(TextCommand{listOpen ? "^" : "v", screen.x + screen.w - pad, screen.y + (screen.h - textSize) / 2,
                       textSize, withAlpha(textColor, state.alpha), TextAlign::Right});
}

void Dropdown::drawList(DrawList& list, const UiDrawState& state) const {
  if (!listOpen) return;
  for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
    const Rect r = optionRect(i);
    list.add(FillRectCommand{r, withAlpha(i == highlighted ? highlightColor : listColor, state.alpha)});
    list.add(TextCommand{choices[static_cast<std::size_t>(i)], r.x + textSize * 0.4f,
                         r.y + (r.h - textSize) / 2, textSize, withAlpha(textColor, state.alpha),
                         TextAlign::Left});
  }
}

}  // namespace dojo::platform
