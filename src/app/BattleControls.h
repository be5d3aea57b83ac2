// The Battle scene's pause and restart keys (the session's bindings, and the pad's pause
// button through the touch controls), the actions of the pause menu's and the results'
// buttons, the hold (the HUD's pause button or the hold key), and the game-over banner the level
// director shows. While the level's end banner or the results are up, those keys are left to the
// panel's buttons. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "frontend/GameOverBanner.h"
#include "platform/input/KeyCode.h"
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
  // Holds the fight without the menu, like the HUD's pause button; fixed, as the metronome's M is,
  // and unused while one of the session's keys is bound to it.
  static constexpr platform::KeyCode holdKey = platform::KeyCode::P;

  // With touch controls, pause and restart come from them (keys and the pad's pause button);
  // without, from the session's keys.
  BattleControls(const platform::Input& input, const platform::TouchControls* touch)
      : input_(input), touch_(touch) {}

  frontend::GameOverBanner banner;
  platform::UiElement* pauseMenu = nullptr;
  const platform::UiCanvas* canvas = nullptr;  // while it edits text, keys belong to it
  // The HUD's pause button: a press of the mouse on it holds or goes on. Not a canvas control, so
  // the arrows and Return of the fight never focus or press it. Hidden once the level is over.
  platform::UiElement* holdButton = nullptr;

  // The tutorial's: the pause menu's "RetryLesson" calls this, and the restart key leaves the
  // level's restart alone (the tutorial reads it itself).
  std::function<void()> onRetryLesson;
  bool restartKeyRestarts = true;

  // The pause menu's "Resume", "Restart" and "Exit" (and "RetryLesson" with its hook); the
  // results' "Retry", "LevelList" and "MainMenu". Another action is logged.
  void act(const std::string& action);

  // The hold: the director's pause with the HUD's pause button (no menu) and the time-scale
  // pause, so the music, the clock, enemies, discs and every timed sequence stand still. Not
  // while the pause menu is open or the level is over.
  void toggleHold();
  bool holding() const;

 protected:
  void update() override;

 private:
  // To the menu the level was started from.
  void exitToMenu();
  void leaveTo(std::string_view scene);

  bool pausePressed() const;
  bool restartPressed() const;
  bool holdPressed() const;

  const platform::Input& input_;
  const platform::TouchControls* touch_;
  bool panelShown_ = false;  // the pause menu or the level's end, at the end of the last update
};

}  // namespace dojo::app
