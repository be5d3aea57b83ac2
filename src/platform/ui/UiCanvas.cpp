/*
 * Turns a frame of input into calls on the controls of one interface tree, and draws that tree.
 * update() handles the pointer first, then keys and pad, then advances the scroll views. The
 * controls it remembers between frames are plain pointers, so they are checked against the tree
 * before and between these steps, because control callbacks can change it. Hit testing and the
 * dropdown lookup share lists that are rebuilt when the global structure version has moved on.
 */
#include "platform/ui/UiCanvas.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"

namespace dojo::platform {
namespace {

// Visits every element of the tree, parents before children, until `visit` returns true.
template <class Visit>
bool walk(const UiElement& element, Visit&& visit) {
  // A true result ends the whole walk, not just this branch, which lets searches stop at the first
  // match.
  if (visit(element)) return true;
  for (const auto& child : element.children()) {
    if (walk(*child, visit)) return true;
  }
  return false;
}

template <class T>
T* nearest(UiElement* element) {
  // Starts with the element itself, so a hit directly on a T returns that T and not an outer one.
  for (UiElement* e = element; e; e = e->parent()) {
    if (auto* found = dynamic_cast<T*>(e)) return found;
  }
  return nullptr;
}

// `groups`: the tree's canvas groups.
UiElement* topmostHit(const UiElement& element, Point p, std::span<const CanvasGroup* const> groups) {
  // Hiding an element takes its whole subtree out of hit testing, whatever the children's own
  // flags say.
  if (!element.visible) return nullptr;
  if (!groups.empty()) {
    const auto group = std::find(groups.begin(), groups.end(), &element);
    // A group that does not block raycasts lets the pointer through itself and everything below
    // it, to whatever lies behind.
    if (group != groups.end() && !(*group)->blocksRaycasts) return nullptr;
  }
  // With clipping, a child that reaches outside the rectangle cannot be hit there, as that part is
  // cut off.
  if (element.clipsChildren() && !element.screenRect().contains(p.x, p.y)) return nullptr;
  const auto children = element.children();
  // Goes backwards because later siblings are drawn on top. The element itself is asked last,
  // since its children cover it.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (auto* hit = topmostHit(**it, p, groups)) return hit;
  }
  return element.hits(p) ? const_cast<UiElement*>(&element) : nullptr;
}

Point centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

Point unit(MoveDirection direction) {
  switch (direction) {
    case MoveDirection::Left:
      return {-1, 0};
    case MoveDirection::Right:
      return {1, 0};
    case MoveDirection::Up:
      return {0, -1};
    case MoveDirection::Down:
      return {0, 1};
  }
  return {};
}

}  // namespace

UiCanvas::UiCanvas(Rect screen) : rootElement(screen) { rootElement.name = "Canvas"; }

// Compares addresses and never dereferences the argument, so it can be asked about an element that
// has already been destroyed.
bool UiCanvas::inTree(const UiElement* element) const {
  if (!element) return false;
  return walk(rootElement, [&](const UiElement& e) { return &e == element; });
}

// Callbacks may remove controls from the tree at any time; a pointer to one that is gone is
// dropped before anything can use it.
void UiCanvas::forgetDetached() {
  const std::uint64_t version = UiElement::structureVersion();
  // Checking costs a tree walk per pointer, so it is skipped while nothing changed.
  // defaultSelected is public and can be assigned without a structure change, which is why it is
  // compared as well.
  if (checked && version == checkedVersion && defaultSelected == checkedDefault) return;
  // The pointer is dropped without calling deselected(), because the control may no longer exist.
  if (current && !inTree(current)) current = nullptr;
  if (hovered && !inTree(hovered)) hovered = nullptr;
  if (pressed && !inTree(pressed)) pressed = nullptr;
  // A drag cannot outlive its view, so the scrolling flag goes with the pointer.
  if (pressScroll && !inTree(pressScroll)) {
    pressScroll = nullptr;
    scrolling = false;
  }
  if (defaultSelected && !inTree(defaultSelected)) defaultSelected = nullptr;
  checked = true;
  checkedVersion = version;
  checkedDefault = defaultSelected;
}

void UiCanvas::refreshFound() const {
  const std::uint64_t version = UiElement::structureVersion();
  // Const queries such as hitTest() call this, hence the mutable lists. The version counts changes
  // in any tree, so a change elsewhere also causes a rebuild, which costs time but gives the same
  // lists.
  if (found && version == foundVersion) return;
  dropdowns.clear();
  scrollViews.clear();
  canvasGroups.clear();
  walk(rootElement, [&](const UiElement& e) {
    auto& element = const_cast<UiElement&>(e);
    if (auto* dropdown = dynamic_cast<Dropdown*>(&element)) dropdowns.push_back(dropdown);
    if (auto* view = dynamic_cast<ScrollView*>(&element)) scrollViews.push_back(view);
    if (auto* group = dynamic_cast<const CanvasGroup*>(&element)) canvasGroups.push_back(group);
    // Returning false keeps the walk going, so the lists cover the complete tree, hidden elements
    // included.
    return false;
  });
  found = true;
  foundVersion = version;
}

void UiCanvas::setSelected(Selectable* selectable) {
  if (selectable == current || (selectable && !inTree(selectable))) return;
  Selectable* previous = current;
  // The new selection is stored before the old control hears of it, so code run by deselected()
  // that asks for selected() gets the new one.
  current = selectable;
  if (previous) previous->deselected();
}

UiElement* UiCanvas::hitTest(Point p) const {
  refreshFound();
  return topmostHit(rootElement, p, canvasGroups);
}

Selectable* UiCanvas::selectableAt(Point p) const {
  Selectable* control = nearest<Selectable>(hitTest(p));
  // Looks no further up when the nearest control is not interactable, so a disabled button does
  // not pass its press to a control around it.
  return control && control->isInteractable() ? control : nullptr;
}

Dropdown* UiCanvas::openDropdown() const {
  refreshFound();
  for (Dropdown* dropdown : dropdowns) {
    // A list left open under a hidden parent does not count, otherwise it would keep taking
    // presses while unseen.
    if (dropdown->isListOpen() && dropdown->visibleInHierarchy()) return dropdown;
  }
  return nullptr;
}

bool UiCanvas::isEditingText() const {
  const auto* field = dynamic_cast<const InputField*>(current);
  return field && field->isEditing();
}

Selectable* UiCanvas::findSelectable(const Selectable& from, MoveDirection direction) const {
  const Point origin = centre(from.screenRect());
  const Point towards = unit(direction);
  Selectable* best = nullptr;
  float bestScore = 0;
  walk(rootElement, [&](const UiElement& e) {
    auto* candidate = dynamic_cast<const Selectable*>(&e);
    if (!candidate || candidate == &from || !candidate->isInteractable()) return false;
    const Point c = centre(candidate->screenRect());
    const Point d{c.x - origin.x, c.y - origin.y};
    const float along = d.x * towards.x + d.y * towards.y;
    // Drops what lies behind or exactly beside, and also a control with the same centre, which
    // would make the division below 0 / 0.
    if (along <= 0) return false;
    // Prefers what lies straight ahead and near: the projection over the squared distance.
    const float score = along / (d.x * d.x + d.y * d.y);
    // Going right, a control 100 pixels straight ahead scores 100 / 10000 = 0.01, while one 60
    // right and 80 down, equally far, scores 60 / 10000 = 0.006 and loses. On equal scores the
    // first in walk order stays.
    if (score > bestScore) {
      bestScore = score;
      best = const_cast<Selectable*>(candidate);
    }
    return false;
  });
  return best;
}

void UiCanvas::update(const Input& input, float deltaTime) {
  forgetDetached();
  handlePointer(input);
  // Presses, clicks and selection changes run control code that may remove elements, so the
  // pointers are checked again before navigation uses them.
  forgetDetached();
  handleNavigation(input, deltaTime);
  forgetDetached();
  refreshFound();
  // By index: should an update change the tree, the list is found again before going on.
  for (std::size_t i = 0; i < scrollViews.size(); ++i) {
    ScrollView* view = scrollViews[i];
    if (view->visibleInHierarchy()) view->update(deltaTime);
    refreshFound();
  }
}

void UiCanvas::handlePointer(const Input& input) {
  const Point p = input.pointerPosition();
  hovered = selectableAt(p);
  // Only a moving pointer takes the selection: one resting over a control leaves the keys
  // and the pad in charge.
  const bool moved = lastPointer && (lastPointer->x != p.x || lastPointer->y != p.y);
  lastPointer = p;
  // Hovering must not pull the selection away from a field being edited or from under an open
  // list.
  if (moved && hovered && hovered != current && !isEditingText() && !openDropdown()) setSelected(hovered);

  // An open list gets the press to itself. Returning here keeps the same press from also reaching
  // a control that lies beneath the list.
  if (Dropdown* dropdown = openDropdown(); dropdown && input.pointerDown(0)) {
    dropdown->listPointerDown(p);
    return;
  }

  if (input.pointerDown(0)) {
    UiElement* hit = hitTest(p);
    pressed = selectableAt(p);
    // The control and the scroll view are both remembered, since it is not yet known whether this
    // press becomes a click or a scroll.
    pressScroll = nearest<ScrollView>(hit);
    scrolling = false;
    pressStart = p;
    setSelected(pressed);
    if (pressed) pressed->pointerDown(p);
  } else if (input.pointerHeld(0)) {
    // A draggable control keeps the drag even inside a scroll view, so the view does not move
    // along with it.
    if (pressed && pressed->draggable()) {
      pressed->pointerDrag(p);
    } else if (pressScroll) {
      // With the default threshold of 10, a move of (6, 8) is exactly 10 and still counts as a
      // press, while (8, 8) is about 11.3 and starts scrolling.
      if (!scrolling && std::hypot(p.x - pressStart.x, p.y - pressStart.y) > dragThreshold) {
        scrolling = true;
        pressed = nullptr;  // a drag through a list button scrolls instead of clicking
        pressScroll->beginDrag(pressStart);
      }
      if (scrolling) pressScroll->drag(p);
    }
  }

  // Not an else branch: a press and release arriving in the same frame must still produce a click.
  if (input.pointerUp(0)) {
    if (scrolling && pressScroll) pressScroll->endDrag();
    scrolling = false;
    pressScroll = nullptr;
    if (Selectable* target = pressed) {
      // Cleared before the control's code runs, so the press is already over for anything that
      // code calls.
      pressed = nullptr;
      target->pointerUp(p);
      // The hit test is repeated at the release point. Letting go elsewhere ends the press without
      // a click.
      if (selectableAt(p) == target) target->click();
    }
  }

  const Point wheel = input.wheel();
  if (wheel.x != 0 || wheel.y != 0) {
    // Tests the hit afresh, as the press or click above may have changed what lies under the
    // pointer.
    if (auto* view = nearest<ScrollView>(hitTest(p))) view->scroll(wheel);
  }
}

namespace {

// A key tapped and released within one frame leaves nothing held, so the axes miss it; the
// presses of the frame still count as one move.
int tappedDirection(const Input& input) {
  const auto tapped = [&](KeyCode a, KeyCode b, ControllerButton pad) {
    return input.keyDown(a) || input.keyDown(b) || input.buttonDown(pad);
  };
  // Returns a MoveDirection as an int, or -1 for none. With several taps in one frame the first
  // match wins, in the order left, right, up, down.
  if (tapped(KeyCode::LeftArrow, KeyCode::A, ControllerButton::DPadLeft))
    return static_cast<int>(MoveDirection::Left);
  if (tapped(KeyCode::RightArrow, KeyCode::D, ControllerButton::DPadRight))
    return static_cast<int>(MoveDirection::Right);
  if (tapped(KeyCode::UpArrow, KeyCode::W, ControllerButton::DPadUp))
    return static_cast<int>(MoveDirection::Up);
  if (tapped(KeyCode::DownArrow, KeyCode::S, ControllerButton::DPadDown))
    return static_cast<int>(MoveDirection::Down);
  return -1;
}

}  // namespace

void UiCanvas::handleNavigation(const Input& input, float deltaTime) {
  // While a field is edited it gets the frame's input alone, so letters such as W or A and the
  // Return key do not also move the selection or submit.
  if (auto* field = dynamic_cast<InputField*>(current); field && field->isEditing()) {
    field->editFrame(input);
    return;
  }

  const float h = input.axis("Horizontal"), v = input.axis("Vertical");
  int direction = -1;
  // The stronger axis decides, and a tie goes to horizontal. With h = 0.6 and v = -0.8 the
  // direction is Down, and 0.5 or less on both axes counts as none.
  if (std::max(std::abs(h), std::abs(v)) > 0.5f) {
    direction =
        static_cast<int>(std::abs(h) >= std::abs(v) ? (h > 0 ? MoveDirection::Right : MoveDirection::Left)
                                                    : (v > 0 ? MoveDirection::Up : MoveDirection::Down));
  }
  if (direction < 0) direction = tappedDirection(input);
  // A new direction moves at once and arms the longer delay. Letting go stores -1, so pressing the
  // same way again also moves at once.
  if (direction != heldDirection) {
    heldDirection = direction;
    repeatTimer = moveRepeatDelay;
    if (direction >= 0) moveSelection(static_cast<MoveDirection>(direction));
  } else if (direction >= 0) {
    repeatTimer -= deltaTime;
    if (repeatTimer <= 0) {
      // With the defaults, a held direction moves at 0 s, at about 0.5 s, then about every 0.1 s.
      // The timer is set rather than added to, so a long frame gives one move and not a burst.
      repeatTimer = moveRepeatInterval;
      moveSelection(static_cast<MoveDirection>(direction));
    }
  }
  forgetDetached();

  const bool submit = input.keyDown(KeyCode::Return) || input.keyDown(KeyCode::KeypadEnter) ||
                      input.buttonDown(ControllerButton::South);
  if (submit && current && current->isInteractable()) {
    current->submit();
    forgetDetached();
  }
  const bool cancel = input.keyDown(KeyCode::Escape) || input.buttonDown(ControllerButton::East);
  if (cancel && current) current->cancel();
}

void UiCanvas::moveSelection(MoveDirection direction) {
  // With nothing selected, the press picks a starting control and does not move on from it. If
  // defaultSelected is unusable, the first interactable control in walk order is taken.
  if (!current) {
    if (defaultSelected && defaultSelected->isInteractable()) {
      setSelected(defaultSelected);
      return;
    }
    walk(rootElement, [&](const UiElement& e) {
      auto* candidate = dynamic_cast<const Selectable*>(&e);
      if (candidate && candidate->isInteractable()) setSelected(const_cast<Selectable*>(candidate));
      return current != nullptr;
    });
    return;
  }
  // The control is asked first and may use the direction itself. If it does not and nothing lies
  // that way, the selection stays.
  if (current->move(direction)) return;
  if (Selectable* next = findSelectable(*current, direction)) setSelected(next);
}

void UiCanvas::draw(DrawList& list) const {
  UiDrawState state;
  state.selected = current;
  // Hover shows only as the selection, so the keys moving it away leave one highlight.
  state.hovered = hovered == current ? hovered : nullptr;
  state.pressed = pressed;
  rootElement.draw(list, state);
  // Drawn after the whole tree so that the open list covers elements that come later in it.
  if (const Dropdown* dropdown = openDropdown()) dropdown->drawList(list, state);
}

}  // namespace dojo::platform
