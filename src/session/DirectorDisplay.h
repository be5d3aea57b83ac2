// What the level director shows of the level on screen: panels, banners, popups and the screen
// distortion. The numbers that only follow its state (song progress, beat counter, combo bar,
// multiplier, warm-up bar) are not here: the frontend reads those every frame. The scene
// assembly fills these; an empty function is a part that is absent in this scene, and its
// call is skipped. Main thread.
#pragma once

#include <functional>
#include <string>

#include "session/RunEndReason.h"

namespace dojo::session {

struct DirectorDisplay {
  // Scene start.
  std::function<void()> showReplayPanel;
  // A stored gamepad that is still connected: its controls instead of the touch controls.
  std::function<void()> showGamepadControls;
  std::function<void(const std::string& cover)> showCover;

  std::function<void()> showWarmUpPanel;
  std::function<void()> hideWarmUpPanel;
  std::function<void()> showComboLost;
  std::function<void()> showBlastbeatBanner;

  std::function<void()> showPauseMenu;
  std::function<void()> hidePauseMenu;
  std::function<void(bool paused)> togglePauseButton;

  // The level's end: the banner (victory or defeat, and why) first, the results after the
  // closing wait.
  std::function<void(RunEndReason reason)> showGameOver;
  std::function<void()> hideGameOver;
  std::function<void()> showResults;
  std::function<void()> hideResults;
  std::function<void()> showNameEntry;
  std::function<void()> showGamepadResultsHint;
  std::function<void()> hideGamepadResultsHint;

  // 0: the picture unchanged; the fighter's death winds it up step by step.
  std::function<void(float strength)> setDistortion;
};

}  // namespace dojo::session
