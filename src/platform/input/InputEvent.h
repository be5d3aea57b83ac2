// What an input source reports within one frame, in the order it happened. SDL events and
// headless scripts are both turned into these, so Input has a single way in. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/input/KeyCode.h"

namespace dojo::platform {

struct Point {
  float x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Buttons of a game controller by position (South is the lower face button). The order is
// also the JoystickButtonN numbering: South is JoystickButton0, RightTrigger JoystickButton16.
enum class ControllerButton {
  South,
  East,
  West,
  North,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  LeftTrigger,
  RightTrigger
};
inline constexpr int controllerButtonCount = 17;

// Stick axes run −1..1 with y positive up; triggers run 0..1.
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int controllerAxisCount = 6;

enum class TouchPhase { Began, Moved, Ended };

struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = true;
};
struct ControllerButtonEvent {
  ControllerButton button = ControllerButton::South;
  bool down = true;
};
struct ControllerAxisEvent {
  ControllerAxis axis = ControllerAxis::LeftX;
  float value = 0;
};
// The full list of connected controllers after one was plugged in or removed.
struct ControllersChangedEvent {
  std::vector<std::string> names;
};
struct PointerMoveEvent {
  Point position;
};
// button: 0 primary, 1 secondary, 2 middle, up to 6 (Mouse0..Mouse6).
struct PointerButtonEvent {
  int button = 0;
  bool down = true;
  Point position;
};
struct TouchEvent {
  std::int64_t id = 0;
  TouchPhase phase = TouchPhase::Began;
  Point position;
};
// Characters typed (UTF-8), after keyboard layout and composition.
struct TextInputEvent {
  std::string text;
};
struct WheelEvent {
  Point delta;  // y positive away from the user
};
// The window lost the keyboard: everything held is released, so no key stays stuck down.
struct FocusLostEvent {};
// Window closed or the system asked the program to end.
struct QuitEvent {};

using InputEvent = std::variant<KeyEvent, ControllerButtonEvent, ControllerAxisEvent, ControllersChangedEvent,
                                PointerMoveEvent, PointerButtonEvent, TouchEvent, TextInputEvent, WheelEvent,
                                FocusLostEvent, QuitEvent>;

}  // namespace dojo::platform
