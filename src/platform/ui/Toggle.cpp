/*
 * Implements a two-state control and the group that makes several of them exclusive. State changes
 * go through change(), which applies the group's rule, stores the new value, lets the group switch
 * the others off and then notifies. Toggle and group hold plain pointers to each other, so
 * setGroup() and both destructors must keep the two sides in step.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace dojo::platform {

Toggle::~Toggle() { setGroup(nullptr); }

void Toggle::setGroup(ToggleGroup* newGroup) {
  if (owner == newGroup) return;
  // Leaves the old group before joining the new one, so a toggle is never listed in two groups.
  if (owner) owner->leave(*this);
  owner = newGroup;
  if (owner) {
    owner->join(*this);
    // A toggle that is already on when it joins wins: the members that were on go off and notify.
    // Its own state has not changed, so its own callback stays silent.
    if (on) owner->turnedOn(*this, true);
  }
}

void Toggle::setIsOn(bool value) { change(value, true); }
void Toggle::setIsOnWithoutNotify(bool value) { change(value, false); }

void Toggle::change(bool value, bool notify) {
  if (value == on) return;
  // Refuses to turn off the group's active toggle. turnedOn() and setAllTogglesOff() lift this by
  // setting allowSwitchOff for the length of their loops.
  if (!value && owner && !owner->allowSwitchOff && owner->activeToggle() == this) return;
  on = value;
  // The others go off, with their callbacks, before this toggle's own callback runs, so that
  // callback already sees a settled group.
  if (on && owner) owner->turnedOn(*this, notify);
  if (notify && onValueChanged) onValueChanged(on);
}

void Toggle::click() {
  if (isInteractable()) setIsOn(!on);
}

void Toggle::drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const {
  // The box is a square at the left edge, centred vertically. In a 30 by 50 rectangle the side is
  // 30, the box starts 10 down, and the mark is inset by 6, which makes it 18 by 18.
  const float side = std::min(screen.w, screen.h);
  const Rect box{screen.x, screen.y + (screen.h - side) / 2, side, side};
  list.add(FillRectCommand{box, withAlpha(stateColor(state), state.alpha)});
  if (on) {
    const float inset = side * 0.2f;
    list.add(FillRectCommand{{box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset},
                             withAlpha(checkColor, state.alpha)});
  }
}

ToggleGroup::~ToggleGroup() {
  // Clears the back pointers directly, since setGroup(nullptr) would erase from members during
  // this loop.
  for (Toggle* t : members) t->owner = nullptr;
}

Toggle* ToggleGroup::activeToggle() const {
  auto it = std::find_if(members.begin(), members.end(), [](const Toggle* t) { return t->isOn(); });
  return it == members.end() ? nullptr : *it;
}

void ToggleGroup::setAllTogglesOff() {
  const bool allowed = allowSwitchOff;
  allowSwitchOff = true;
  for (Toggle* t : members) t->setIsOn(false);
  allowSwitchOff = allowed;
}

void ToggleGroup::join(Toggle& toggle) {
  if (std::find(members.begin(), members.end(), &toggle) == members.end()) members.push_back(&toggle);
}

void ToggleGroup::leave(Toggle& toggle) { std::erase(members, &toggle); }

void ToggleGroup::turnedOn(Toggle& toggle, bool notify) {
  const bool allowed = allowSwitchOff;
  allowSwitchOff = true;  // the others must go off even when switching off is not allowed
  for (Toggle* t : members) {
    if (t != &toggle) t->change(false, notify);
  }
  allowSwitchOff = allowed;
}

}  // namespace dojo::platform
