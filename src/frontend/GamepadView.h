// On a menu screen: when "Gamepad" is "true" at start and a controller is connected, the
// controllers' names are logged, the pointer is hidden and the screen switches to its gamepad
// variant (one element hidden, the others shown); with none connected the flag goes back to
// "false". While the flag is not "true" nothing happens. Main thread.
#pragma once

#include <functional>
#include <vector>

#include "platform/objects/Component.h"

namespace dojo::platform {
class Input;
class Preferences;
class UiElement;
}  // namespace dojo::platform

namespace dojo::frontend {

class GamepadView : public platform::Component {
 public:
  // Null elements are skipped; `showPointer` (when set) shows or hides the system pointer.
  GamepadView(const platform::Input& input, platform::Preferences& preferences,
              platform::UiElement* pointerOnly, std::vector<platform::UiElement*> gamepadOnly,
              std::function<void(bool)> showPointer);

  // The engine's list of controllers is not empty and its first name is not empty.
  static bool isGamepadConnected(const platform::Input& input);
  bool showsGamepad() const { return shown_; }

 protected:
  void start() override;

 private:
  const platform::Input& input_;
  platform::Preferences& preferences_;
  platform::UiElement* pointerOnly_;
  std::vector<platform::UiElement*> gamepadOnly_;
  std::function<void(bool)> showPointer_;
  bool shown_ = false;
};

}  // namespace dojo::frontend
