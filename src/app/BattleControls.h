// The Battle scene's pause and restart keys (the session's bindings, and the pad's pause
// button through the touch controls), the actions of the pause menu's and the results'
// buttons, and the game-over banner the level director shows. While the level's end banner or
// the results are up, those keys are left to the panel's buttons. Main thread.
#pragma once

#include <string>
#include <string_view>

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

  // The pause menu's "Resume", "Restart" and "Exit"; the results' "Retry", "LevelList" and
  // "MainMenu". Another action is logged.
  void act(const std::string& action);

 protected:
  void update() override;

 private:
  // To the menu the level was started from.
  void exitToMenu();
  void leaveTo(std::string_view scene);

  bool pausePressed() const;
  bool restartPressed() const;

  const platform::Input& input_;
  const platform::TouchControls* touch_;
  bool panelShown_ = false;  // the pause menu or the level's end, at the end of the last update
};

}  // namespace dojo::app
