// The Battle scene's pause and restart keys (the session's bindings, and the pad's pause
// button through the touch controls) and the pause menu's
// actions; also keeps the game-over banner the level director shows. Main thread.
#pragma once

#include <string>

#include "frontend/GameOverBanner.h"
#include "platform/objects/Component.h"

namespace dojo::platform {
class Input;
class TouchControls;
class UiCanvas;
class UiElement;
}  // namespace dojo::platform

namespace dojo::app {

class BattleControls : public platform::Component {
 public:
  // With touch controls, pause and restart come from them (keys and the pad's pause button);
  // without, from the session's keys.
  BattleControls(const platform::Input& input, const platform::TouchControls* touch)
      : input_(input), touch_(touch) {}

  frontend::GameOverBanner banner;
  platform::UiElement* pauseMenu = nullptr;
  const platform::UiCanvas* canvas = nullptr;  // while it edits text, keys belong to it

  // "Resume", "Restart" and "Exit" of the pause menu; another action is logged.
  void act(const std::string& action);

 protected:
  void update() override;

 private:
  void exitToMenu();

  bool pausePressed() const;
  bool restartPressed() const;

  const platform::Input& input_;
  const platform::TouchControls* touch_;
};

}  // namespace dojo::app
