/*
 * Switches a menu screen to its gamepad variant once, at start, if the preference asks for it and
 * a controller is there. Nothing here switches back or notices a controller plugged in later.
 */
#include "frontend/GamepadView.h"

#include "frontend/PlayerSettings.h"
#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UiElement.h"

namespace dojo::frontend {

GamepadView::GamepadView(const platform::Input& input, platform::Preferences& preferences,
                         platform::UiElement* pointerOnly, std::vector<platform::UiElement*> gamepadOnly,
                         std::function<void(bool)> showPointer)
    : input_(input),
      preferences_(preferences),
      pointerOnly_(pointerOnly),
      gamepadOnly_(std::move(gamepadOnly)),
      showPointer_(std::move(showPointer)) {}

// The first name alone decides: a list of "" and "Pad" counts as not connected.
bool GamepadView::isGamepadConnected(const platform::Input& input) {
  const auto& names = input.controllerNames();
  return !names.empty() && !names.front().empty();
}

void GamepadView::start() {
  if (preferences_.getString(PlayerSettingKeys::gamepad) != "true") return;
  if (!isGamepadConnected(input_)) {
    // Writing the flag back makes later starts stop at the check above until something sets it to
    // "true" again.
    preferences_.setString(PlayerSettingKeys::gamepad, "false");
    return;
  }
  for (const std::string& name : input_.controllerNames()) platform::log::info("Gamepad: " + name);
  if (showPointer_) showPointer_(false);
  if (pointerOnly_ != nullptr) pointerOnly_->hide();
  for (platform::UiElement* element : gamepadOnly_)
    if (element != nullptr) element->show();
  shown_ = true;
}

}  // namespace dojo::frontend
