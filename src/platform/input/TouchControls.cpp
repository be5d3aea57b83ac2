/*
 * Merges key bindings, controller buttons and on-screen buttons into one held and one pressed flag
 * for each TouchAction, and supplies the default bindings and layout. Each frame update gathers
 * the sources into local arrays and compares them with the held flags of the frame before; draw
 * then shows those flags. Arrays are indexed by the value of TouchAction, so the enum order, the
 * layout and touchActionCount have to agree.
 */
#include "platform/input/TouchControls.h"

#include "platform/input/Input.h"

namespace dojo::platform {

std::vector<KeyBinding> defaultKeyBindings() {
  return {{KeyCode::LeftArrow, TouchAction::Left},
          {KeyCode::RightArrow, TouchAction::Right},
          {KeyCode::UpArrow, TouchAction::UpR},
          {KeyCode::DownArrow, TouchAction::DownR}};
}

std::vector<ButtonBinding> defaultButtonBindings() {
  using B = ControllerButton;
  using A = TouchAction;
  return {{B::DPadLeft, A::Left},     {B::West, A::Left},         {B::DPadRight, A::Right},
          {B::East, A::Right},        {B::DPadUp, A::UpR},        {B::North, A::UpR},
          {B::DPadDown, A::DownR},    {B::South, A::DownR},       {B::LeftShoulder, A::UpL},
          {B::LeftTrigger, A::DownL}, {B::RightShoulder, A::UpR}, {B::RightTrigger, A::DownR}};
}

// For 1280 by 720 the size is 115.2, the gap 17.28 and the margin 34.56. The rows then start at y
// 570.24, 437.76 and 305.28 from the bottom up, and the columns at x 34.56 and 1130.24. Sizes
// follow the height alone, so a wider screen only moves the right column.
std::array<Rect, touchActionCount> defaultTouchLayout(float screenWidth, float screenHeight) {
  const float size = screenHeight * 0.16f;
  const float gap = size * 0.15f;
  const float margin = size * 0.3f;
  const float bottom = screenHeight - margin;
  auto row = [&](int fromBottom) { return bottom - size - static_cast<float>(fromBottom) * (size + gap); };
  const float left = margin;
  const float right = screenWidth - margin - size;
  std::array<Rect, touchActionCount> layout;
  layout[static_cast<std::size_t>(TouchAction::UpL)] = {left, row(2), size, size};
  layout[static_cast<std::size_t>(TouchAction::Left)] = {left, row(1), size, size};
  layout[static_cast<std::size_t>(TouchAction::DownL)] = {left, row(0), size, size};
  layout[static_cast<std::size_t>(TouchAction::UpR)] = {right, row(2), size, size};
  layout[static_cast<std::size_t>(TouchAction::Right)] = {right, row(1), size, size};
  layout[static_cast<std::size_t>(TouchAction::DownR)] = {right, row(0), size, size};
  return layout;
}

TouchControls::TouchControls()
    : keyBindings(defaultKeyBindings()),
      buttonBindings(defaultButtonBindings()),
      layout(defaultTouchLayout(1280, 720)) {}

void TouchControls::update(const Input& input) {
  // An action goes down when any of its sources goes down this frame (a tap shorter than a
  // frame still counts) or when it becomes held while it was not held before.
  std::array<bool, touchActionCount> heldNext{}, wentDown{};
  for (const auto& b : keyBindings) {
    heldNext[index(b.action)] = heldNext[index(b.action)] || input.key(b.key);
    wentDown[index(b.action)] = wentDown[index(b.action)] || input.keyDown(b.key);
  }
  // Sources are joined with "or", so with both DPadLeft and West down, letting go of one keeps
  // Left held.
  for (const auto& b : buttonBindings) {
    heldNext[index(b.action)] = heldNext[index(b.action)] || input.button(b.button);
    wentDown[index(b.action)] = wentDown[index(b.action)] || input.buttonDown(b.button);
  }
  // Has to come before the test below, so that the very first touch can already press the button
  // under it.
  for (const auto& touch : input.touches()) touchScreen = touchScreen || touch.began;
  if (onScreenButtonsShown()) {
    const Point pointer = input.pointerPosition();
    for (std::size_t i = 0; i < layout.size(); ++i) {
      const Rect& r = layout[i];
      if (r.contains(pointer.x, pointer.y)) {
        heldNext[i] = heldNext[i] || input.pointerHeld(0);
        wentDown[i] = wentDown[i] || input.pointerDown(0);
      }
      for (const auto& touch : input.touches()) {
        if (!r.contains(touch.position.x, touch.position.y)) continue;
        // A touch that began and ended within this frame gives no hold but still a press, through
        // the next line.
        heldNext[i] = heldNext[i] || !touch.ended;
        wentDown[i] = wentDown[i] || touch.began;
      }
    }
  }
  for (std::size_t i = 0; i < heldNow.size(); ++i) {
    // Compares with last frame's heldNow, so it must run before the line that overwrites it. A
    // second source going down while the action is already held counts as a new press.
    pressedNow[i] = wentDown[i] || (heldNext[i] && !heldNow[i]);
    heldNow[i] = heldNext[i];
  }
  pauseNow = input.keyDown(pauseKey) || input.buttonDown(pauseButton);
  restartNow = input.keyDown(restartKey);
}

void TouchControls::draw(DrawList& list) const {
  if (!onScreenButtonsShown()) return;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const Rect& r = layout[i];
    const std::uint8_t alpha = heldNow[i] ? 150 : 60;
    list.add(FillRectCommand{r, {255, 255, 255, alpha}});
    list.add(OutlineRectCommand{r, {255, 255, 255, 200}, 2});
    // A button 115.2 high gets text of size 28.8, placed 43.2 below its top edge so that it sits
    // in the middle.
    const float size = r.h * 0.25f;
    list.add(TextCommand{std::string(enumName(static_cast<TouchAction>(i))),
                         r.x + r.w / 2,
                         r.y + (r.h - size) / 2,
                         size,
                         {255, 255, 255, 220},
                         TextAlign::Center});
  }
}

}  // namespace dojo::platform
