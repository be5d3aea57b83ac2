// Base of the controls the player can select and use (buttons, toggles, sliders, dropdowns,
// input fields): interactable state, state colours, and the hooks the canvas calls for the
// pointer, keyboard and gamepad.
#pragma once

#include "platform/ui/UiElement.h"

namespace dojo::platform {

struct StateColors {
  Color normal{255, 255, 255, 255};
  Color highlighted{235, 235, 235, 255};  // under the pointer
  Color pressed{200, 200, 200, 255};
  Color selected{245, 245, 180, 255};  // has the keyboard / gamepad focus
  Color disabled{200, 200, 200, 128};
};

class Selectable : public UiElement {
 public:
  explicit Selectable(Rect rectInParent = {});

  bool interactable = true;
  StateColors colors;

  // Interactable itself, shown, and no canvas group above switches it off.
  bool isInteractable() const;
  Color stateColor(const UiDrawState& state) const;

  // Pointer: down on it, moved while held (only for draggable controls), released.
  virtual void pointerDown(Point) {}
  virtual void pointerDrag(Point) {}
  virtual void pointerUp(Point) {}
  // Pointer released over the control it went down on.
  virtual void click() {}
  // Return / south button while selected.
  virtual void submit() { click(); }
  // A direction while selected; true when the control used it (a slider takes left/right).
  virtual bool move(MoveDirection) { return false; }
  // Escape / east button while selected; true when used (an open dropdown closes).
  virtual bool cancel() { return false; }
  // Keeps the pointer while dragged instead of handing it to an enclosing scroll view.
  virtual bool draggable() const { return false; }
  // The canvas moved the focus away.
  virtual void deselected() {}
};

}  // namespace dojo::platform
