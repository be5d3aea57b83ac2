/*
 * Folds input events into state that the game polls. beginFrame clears what lasts a single frame,
 * apply then works each event into the held state and its pressed and released edges, and the
 * queries read the result until the next beginFrame. Controller and pointer buttons also pass
 * through setKey, so they can be read as key codes too. Calling beginFrame between a frame's
 * events and its queries would erase the edges.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace dojo::platform {
namespace {

// Merges the handler lambdas into one callable, so std::visit picks one by event type and an event
// that no handler accepts does not compile.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

bool validKey(KeyCode code) {
  const int value = static_cast<int>(code);
  return value > 0 && value < keyCodeLimit;
}

// Button n maps to the nth code after JoystickButton0, so both enums must keep the same order.
KeyCode joystickKey(ControllerButton b) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + static_cast<int>(b));
}

KeyCode pointerKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

bool validPointerButton(int button) { return button >= 0 && button <= 6; }

}  // namespace

void Input::beginFrame() {
  // Only the edges are cleared. The held state stays, so a key kept down gives no second press.
  pressed.reset();
  released.reset();
  buttonsPressed.reset();
  buttonsReleased.reset();
  typed.clear();
  wheelDelta = {};
  // An ended touch stays in the list until here, so that readers get to see its end. One that
  // began and ended since the last call carries both flags.
  std::erase_if(activeTouches, [](const TouchPoint& t) { return t.ended; });
  for (auto& t : activeTouches) t.began = false;
}

void Input::setKey(KeyCode code, bool down) {
  if (!validKey(code)) return;
  const auto i = static_cast<std::size_t>(code);
  // Only changes count, so repeated down events for a held key add no press. A press and release
  // within one frame sets both edges and leaves the key not held.
  if (down && !held[i]) {
    held[i] = true;
    pressed[i] = true;
  } else if (!down && held[i]) {
    held[i] = false;
    released[i] = true;
  }
}

void Input::setButton(ControllerButton b, bool down) {
  const auto i = static_cast<std::size_t>(b);
  if (i >= controllerButtonCount) return;
  if (down && !buttonsHeld[i]) {
    buttonsHeld[i] = true;
    buttonsPressed[i] = true;
  } else if (!down && buttonsHeld[i]) {
    buttonsHeld[i] = false;
    buttonsReleased[i] = true;
  }
  // Called even when the button did not change; setKey ignores repeats itself.
  setKey(joystickKey(b), down);
}

void Input::releaseEverything() {
  // Going through setKey gives each held key its released edge. This pass covers the joystick
  // codes too, so the button loop after it only has the buttons' own state left to release.
  for (int k = 1; k < keyCodeLimit; ++k) setKey(static_cast<KeyCode>(k), false);
  for (int b = 0; b < controllerButtonCount; ++b) setButton(static_cast<ControllerButton>(b), false);
  for (auto& t : activeTouches) t.ended = true;
}

void Input::apply(const InputEvent& event) {
  std::visit(Overloaded{
                 [&](const KeyEvent& e) { setKey(e.key, e.down); },
                 [&](const ControllerButtonEvent& e) { setButton(e.button, e.down); },
                 [&](const ControllerAxisEvent& e) {
                   const auto i = static_cast<std::size_t>(e.axis);
                   // std::clamp would let a NaN through, and it would then stay in the axis until
                   // the next event.
                   if (i >= axes.size() || !std::isfinite(e.value)) return;
                   axes[i] = std::clamp(e.value, -1.0f, 1.0f);
                   // A trigger is an axis that also acts as a button: held above triggerThreshold,
                   // released at or below it.
                   if (e.axis == ControllerAxis::LeftTrigger)
                     setButton(ControllerButton::LeftTrigger, axes[i] > triggerThreshold);
                   if (e.axis == ControllerAxis::RightTrigger)
                     setButton(ControllerButton::RightTrigger, axes[i] > triggerThreshold);
                 },
                 [&](const ControllersChangedEvent& e) {
                   controllers = e.names;
                   // With no controller left, nothing would report its sticks centred or its
                   // buttons up, so both are reset here, and the buttons get their released edges.
                   if (controllers.empty()) {
                     axes = {};
                     for (int b = 0; b < controllerButtonCount; ++b)
                       setButton(static_cast<ControllerButton>(b), false);
                   }
                 },
                 [&](const PointerMoveEvent& e) { pointer = e.position; },
                 [&](const PointerButtonEvent& e) {
                   // The position is taken even when the button number is out of range and the
                   // press itself is ignored.
                   pointer = e.position;
                   if (validPointerButton(e.button)) setKey(pointerKey(e.button), e.down);
                 },
                 [&](const TouchEvent& e) {
                   // Ended touches do not match, so an id used again within the same frame starts
                   // a new touch instead of reviving the old one.
                   auto it = std::find_if(activeTouches.begin(), activeTouches.end(),
                                          [&](const TouchPoint& t) { return t.id == e.id && !t.ended; });
                   if (e.phase == TouchPhase::Began) {
                     if (it == activeTouches.end()) activeTouches.push_back({e.id, e.position, true, false});
                     return;
                   }
                   // Moves of an unknown touch are ignored, such as those of a finger still down
                   // after lost focus ended its touch.
                   if (it == activeTouches.end()) return;
                   it->position = e.position;
                   if (e.phase == TouchPhase::Ended) it->ended = true;
                 },
                 [&](const TextInputEvent& e) { typed += e.text; },
                 [&](const WheelEvent& e) {
                   // Summed, as several wheel events may arrive in one frame.
                   wheelDelta.x += e.delta.x;
                   wheelDelta.y += e.delta.y;
                 },
                 [&](const FocusLostEvent&) { releaseEverything(); },
                 [&](const QuitEvent&) { quit = true; },
             },
             event);
}

bool Input::key(KeyCode code) const { return validKey(code) && held[static_cast<std::size_t>(code)]; }
bool Input::keyDown(KeyCode code) const { return validKey(code) && pressed[static_cast<std::size_t>(code)]; }
bool Input::keyUp(KeyCode code) const { return validKey(code) && released[static_cast<std::size_t>(code)]; }
// Pointer and controller buttons count as well, since they are recorded as keys.
bool Input::anyKeyDown() const { return pressed.any(); }

bool Input::button(ControllerButton b) const { return buttonsHeld[static_cast<std::size_t>(b)]; }
bool Input::buttonDown(ControllerButton b) const { return buttonsPressed[static_cast<std::size_t>(b)]; }
bool Input::buttonUp(ControllerButton b) const { return buttonsReleased[static_cast<std::size_t>(b)]; }
float Input::controllerAxis(ControllerAxis a) const { return axes[static_cast<std::size_t>(a)]; }

bool Input::pointerHeld(int b) const { return validPointerButton(b) && key(pointerKey(b)); }
bool Input::pointerDown(int b) const { return validPointerButton(b) && keyDown(pointerKey(b)); }
bool Input::pointerUp(int b) const { return validPointerButton(b) && keyUp(pointerKey(b)); }

float Input::stickWithDeadZone(ControllerAxis a) const {
  const float v = controllerAxis(a);
  const float magnitude = std::abs(v);
  // A zone of 1 or more swallows the whole stick, and returning here also avoids dividing by zero.
  if (magnitude <= stickDeadZone || stickDeadZone >= 1) return 0;
  // Rescaled so that the value rises from 0 at the edge of the zone instead of jumping. With a
  // zone of 0.2, -0.6 gives -(0.4 / 0.8) = -0.5, and full deflection still gives 1.
  return std::copysign((magnitude - stickDeadZone) / (1 - stickDeadZone), v);
}

float Input::axis(std::string_view name) const {
  auto direction = [](bool negative, bool positive) {
    // Opposite directions held together cancel to 0.
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
  };
  float value = 0;
  if (name == "Horizontal") {
    value =
        direction(key(KeyCode::LeftArrow) || key(KeyCode::A), key(KeyCode::RightArrow) || key(KeyCode::D)) +
        direction(button(ControllerButton::DPadLeft), button(ControllerButton::DPadRight)) +
        stickWithDeadZone(ControllerAxis::LeftX);
  } else if (name == "Vertical") {
    value = direction(key(KeyCode::DownArrow) || key(KeyCode::S), key(KeyCode::UpArrow) || key(KeyCode::W)) +
            direction(button(ControllerButton::DPadDown), button(ControllerButton::DPadUp)) +
            stickWithDeadZone(ControllerAxis::LeftY);
  }
  // Keys, d-pad and stick add up: the right arrow with the stick's rescaled value at 0.5 makes
  // 1.5, cut to 1, while the left arrow with the same stick leaves -0.5. An unknown name gives 0.
  return std::clamp(value, -1.0f, 1.0f);
}

}  // namespace dojo::platform
