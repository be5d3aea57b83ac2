// The root of an interface tree and its event handling: routes the pointer to the topmost
// control under it, keeps the selected control and moves it with arrows, d-pad or stick,
// submits with Return or the south button, feeds typing to the edited field, and emits the
// whole tree into a DrawList. The selection is the one highlight: a pointer moving onto a
// control selects it, so hover and focus never light two controls. One per screen; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/UiElement.h"

namespace dojo::platform {

class Input;
class Selectable;
class ScrollView;
class Dropdown;
class InputField;
class CanvasGroup;

class UiCanvas {
 public:
  explicit UiCanvas(Rect screen = {0, 0, 1280, 720});

  UiElement& root() { return rootElement; }
  const UiElement& root() const { return rootElement; }

  // A pointer that moved further than this while pressed drags the scroll view under it.
  float dragThreshold = 10;
  // A held direction repeats after this delay, then at this interval (seconds).
  float moveRepeatDelay = 0.5f;
  float moveRepeatInterval = 0.1f;
  // Selected when a direction is pressed while nothing is selected.
  Selectable* defaultSelected = nullptr;

  Selectable* selected() const { return current; }
  // nullptr clears the selection; a control outside this canvas is ignored.
  void setSelected(Selectable* selectable);

  void update(const Input& input, float deltaTime);
  void draw(DrawList& list) const;

  // The topmost element under p that takes hits, or nullptr.
  UiElement* hitTest(Point p) const;
  // The control that a press at p would use: the nearest control at or above the hit
  // element, when interactable. A hit on a non-interactable one goes nowhere.
  Selectable* selectableAt(Point p) const;
  // The nearest usable control in that direction from `from`, or nullptr.
  Selectable* findSelectable(const Selectable& from, MoveDirection direction) const;
  bool isEditingText() const;

 private:
  bool inTree(const UiElement* element) const;
  void forgetDetached();
  Dropdown* openDropdown() const;
  void handlePointer(const Input& input);
  void handleNavigation(const Input& input, float deltaTime);
  void moveSelection(MoveDirection direction);
  // Finds the tree's dropdowns, scroll views and canvas groups again when the tree changed.
  void refreshFound() const;

  UiElement rootElement;
  Selectable* current = nullptr;
  Selectable* hovered = nullptr;
  Selectable* pressed = nullptr;
  ScrollView* pressScroll = nullptr;
  bool scrolling = false;
  Point pressStart;
  std::optional<Point> lastPointer;  // where the pointer was last frame; none before the first
  int heldDirection = -1;
  float repeatTimer = 0;

  // The pointers above were last checked against the tree at this structure version, with
  // this defaultSelected; until either changes they are known to be in the tree.
  std::uint64_t checkedVersion = 0;
  const Selectable* checkedDefault = nullptr;
  bool checked = false;
  // What the per-frame passes look for, in walk order, as of foundVersion.
  mutable std::uint64_t foundVersion = 0;
  mutable bool found = false;
  mutable std::vector<Dropdown*> dropdowns;
  mutable std::vector<ScrollView*> scrollViews;
  mutable std::vector<const CanvasGroup*> canvasGroups;
};

}  // namespace dojo::platform
