// The six named fight actions (UpL, DownL, Left, Right, UpR, DownR), pressed this frame or
// held, from key bindings, controller buttons and on-screen buttons, plus the pause and
// restart keys. Updated once per frame after input; main thread.
#pragma once

#include <array>
#include <vector>

#include "platform/drawing/DrawList.h"
#include "platform/helpers/EnumNames.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"

namespace dojo::platform {

class Input;

enum class TouchAction { UpL, DownL, Left, Right, UpR, DownR };
inline constexpr int touchActionCount = 6;

template <>
struct EnumNames<TouchAction> {
  static constexpr std::array values = {
      std::pair{TouchAction::UpL, std::string_view{"UpL"}},
      std::pair{TouchAction::DownL, std::string_view{"DownL"}},
      std::pair{TouchAction::Left, std::string_view{"Left"}},
      std::pair{TouchAction::Right, std::string_view{"Right"}},
      std::pair{TouchAction::UpR, std::string_view{"UpR"}},
      std::pair{TouchAction::DownR, std::string_view{"DownR"}},
  };
};

struct KeyBinding {
  KeyCode key = KeyCode::None;
  TouchAction action = TouchAction::Left;
};

struct ButtonBinding {
  ControllerButton button = ControllerButton::South;
  TouchAction action = TouchAction::Left;
};

// Arrows: Left, Right, Up → UpR, Down → DownR.
std::vector<KeyBinding> defaultKeyBindings();
// D-pad and west/east face buttons strike sideways; d-pad up/down, north/south and the right
// shoulder/trigger move up/down on the right; the left shoulder/trigger on the left.
std::vector<ButtonBinding> defaultButtonBindings();
// On-screen buttons in TouchAction order: three stacked at each lower corner of the screen.
std::array<Rect, touchActionCount> defaultTouchLayout(float screenWidth, float screenHeight);

class TouchControls {
 public:
  TouchControls();

  std::vector<KeyBinding> keyBindings;
  std::vector<ButtonBinding> buttonBindings;
  KeyCode pauseKey = KeyCode::Escape;
  KeyCode restartKey = KeyCode::Return;
  ControllerButton pauseButton = ControllerButton::Start;
  std::array<Rect, touchActionCount> layout;
  // The game's flag that shows the on-screen buttons; while clear they are neither drawn nor
  // pressable.
  bool visible = false;
  // Whether this is a touch screen: set by the first touch. A desktop played with keys or a pad
  // never shows the on-screen buttons over the fight.
  bool touchScreen = false;

  bool onScreenButtonsShown() const { return visible && touchScreen; }

  void update(const Input& input);

  bool pressed(TouchAction action) const { return pressedNow[index(action)]; }
  bool held(TouchAction action) const { return heldNow[index(action)]; }
  bool pausePressed() const { return pauseNow; }
  bool restartPressed() const { return restartNow; }

  // The on-screen buttons, when visible; held ones drawn brighter.
  void draw(DrawList& list) const;

 private:
  static std::size_t index(TouchAction action) { return static_cast<std::size_t>(action); }

  std::array<bool, touchActionCount> heldNow{}, pressedNow{};
  bool pauseNow = false, restartNow = false;
};

}  // namespace dojo::platform
