// The Battle scene's pause and restart keys (the session's bindings) and the pause menu's
// actions; also keeps the game-over banner the level director shows. Main thread.
#pragma once

#include <string>

#include "platform/Component.h"
#include "session/GameOverBanner.h"

namespace dojo::platform {
class Input;
class UiCanvas;
class UiElement;
}  // namespace dojo::platform

namespace dojo::app {

class BattleControls : public platform::Component {
 public:
  explicit BattleControls(const platform::Input& input) : input_(input) {}

  session::GameOverBanner banner;
  platform::UiElement* pauseMenu = nullptr;
  const platform::UiCanvas* canvas = nullptr;  // while it edits text, keys belong to it

  // "Resume", "Restart" and "Exit" of the pause menu; another action is logged.
  void act(const std::string& action);

 protected:
  void update() override;

 private:
  void exitToMenu();

  const platform::Input& input_;
};

}  // namespace dojo::app
