/*
 * Keeps a value inside a range and maps it to and from a horizontal track. Pointer, keyboard and
 * range changes pass through change, which constrains the value first and notifies only if the
 * result differs from the current one.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace dojo::platform {

// An empty range reads as 0 instead of dividing by zero.
float Slider::normalizedValue() const { return high > low ? (current - low) / (high - low) : 0.0f; }

float Slider::constrain(float value) const {
  // Falling back to the current value makes change a no-op for NaN and infinity.
  if (!std::isfinite(value)) return current;
  value = std::clamp(value, low, high);
  return wholeNumbers ? std::round(value) : value;
}

void Slider::setRange(float minValue, float maxValue) {
  if (!std::isfinite(minValue) || !std::isfinite(maxValue)) return;
  low = std::min(minValue, maxValue);
  high = std::max(minValue, maxValue);
  // Pulls the value into the new bounds: a value of 8 becomes 5 when the range turns into 0..5,
  // and listeners are told.
  change(current, true);
}

void Slider::setValue(float value) { change(value, true); }
void Slider::setValueWithoutNotify(float value) { change(value, false); }

void Slider::change(float value, bool notify) {
  const float next = constrain(value);
  // Compared after constraining, so dragging on past an end does not notify again.
  if (next == current) return;
  current = next;
  if (notify && onValueChanged) onValueChanged(current);
}

void Slider::setFromPointer(Point p) {
  const Rect r = screenRect();
  if (r.w <= 0) return;
  const float t = std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f);
  // A quarter of the way along a range of 10..20 gives 12.5, before any rounding to whole numbers.
  setValue(low + t * (high - low));
}

void Slider::pointerDown(Point p) {
  if (isInteractable()) setFromPointer(p);
}

void Slider::pointerDrag(Point p) {
  if (isInteractable()) setFromPointer(p);
}

bool Slider::move(MoveDirection direction) {
  if (direction != MoveDirection::Left && direction != MoveDirection::Right) return false;
  // Left and right still count as used while the slider is disabled.
  if (!isInteractable()) return true;
  const float step = wholeNumbers ? 1.0f : (high - low) * keyboardStep;
  setValue(current + (direction == MoveDirection::Right ? step : -step));
  return true;
}

void Slider::drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const {
  const float trackHeight = screen.h * 0.3f;
  const Rect track{screen.x, screen.y + (screen.h - trackHeight) / 2, screen.w, trackHeight};
  list.add(FillRectCommand{track, withAlpha(trackColor, state.alpha)});
  const float filled = screen.w * normalizedValue();
  list.add(FillRectCommand{{track.x, track.y, filled, track.h}, withAlpha(fillColor, state.alpha)});
  const float handle = screen.h;
  // The square handle is centred on the end of the filled part, so at either end of the range half
  // of it sticks out past the track.
  list.add(FillRectCommand{{screen.x + filled - handle / 2, screen.y, handle, handle},
                           withAlpha(stateColor(state), state.alpha)});
}

}  // namespace dojo::platform
