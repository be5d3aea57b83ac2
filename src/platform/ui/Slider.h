// A horizontal slider from minValue (left) to maxValue (right): dragged with the pointer,
// stepped with left/right while selected. onValueChanged runs whenever the value changes.
#pragma once

#include <functional>

#include "platform/ui/Selectable.h"

namespace dojo::platform {

class Slider : public Selectable {
 public:
  using Selectable::Selectable;

  std::function<void(float)> onValueChanged;
  bool wholeNumbers = false;
  // Left/right move by this share of the range (by 1 with whole numbers).
  float keyboardStep = 0.1f;
  Color fillColor{90, 160, 230, 255};
  Color trackColor{60, 60, 60, 255};

  float minValue() const { return low; }
  float maxValue() const { return high; }
  float value() const { return current; }
  float normalizedValue() const;
  // Swapped bounds are put in order; the value is clamped into the new range.
  void setRange(float minValue, float maxValue);
  void setValue(float value);
  void setValueWithoutNotify(float value);

  void pointerDown(Point p) override;
  void pointerDrag(Point p) override;
  bool move(MoveDirection direction) override;
  bool draggable() const override { return true; }

 protected:
  void drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const override;

 private:
  float constrain(float value) const;
  void change(float value, bool notify);
  void setFromPointer(Point p);

  float low = 0, high = 1, current = 0;
};

}  // namespace dojo::platform
